// The shared hazard rules (game/hazard_rules.h) applied to the hero and his hook: what enemies,
// traps, bosses and puzzle stones call.
#pragma once

#include "game/hazard_rules.h"

namespace grapnel {

class Area;
class Player;
class SceneObject;

/// The hero's flags that the hazard rules read.
HeroHazardState HazardStateOf(const Player& hero);
/// A hazard may hurt this hero now (not GameWon, Damagable, not Immoral); false without a hero.
bool MayHurtHero(const Player* hero);
/// The body is the hook head: named "Hook" and carrying the `Hook` component.
bool IsHook(const SceneObject& body);
/// A hook hit: IsHook, and the level's hero (`Player.ply`) exists with his hook not still.
bool IsHookHit(const SceneObject& body);
/// A wall that breaks a flying weapon: a solid area that stands alone or sits on a static body.
bool IsWall(const Area& area);

}  // namespace grapnel
