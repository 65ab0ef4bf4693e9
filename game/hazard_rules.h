// The hazard rules every enemy, trap, boss and puzzle stone asks instead of writing its own test:
// may a hazard hurt the hero now, and is a contact the hero's hook. They read the hero's flags as
// values, since game/ sits below the hero's folder; player/hazards.h applies them to the hero.
#pragma once

namespace grapnel {

class SceneObject;

/// The hero's flags that the rules read, named as the hero's fields are.
struct HeroHazardState {
  bool GameWon = false;
  bool Damagable = false;
  bool Immoral = false;
  /// The hook has been still for 0.25 s; a still hook hits nothing.
  bool HookStoppedNow = false;
};

/// A hazard may hurt the hero now: the level is not won, he is out of his respawn protection
/// (`Damagable`) and not invulnerable (`Immoral`).
constexpr bool MayHurtHero(const HeroHazardState& hero) { return !hero.GameWon && hero.Damagable && !hero.Immoral; }

/// The body bears the hook head's name, "Hook" (the test of the handlers that check the name alone).
bool HasHookName(const SceneObject& body);

/// A hook hit: the body bears the hook's name and carries the hook component (the caller says
/// whether it does), and the hook is moving.
bool IsHookHit(const SceneObject& body, bool carries_hook, const HeroHazardState& hero);

}  // namespace grapnel
