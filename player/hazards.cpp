// The shared hazard rules applied to the hero and his hook.
#include "player/hazards.h"

#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/scene_object.h"
#include "player/hook.h"
#include "player/player.h"

namespace grapnel {

// Reduces the live hero and touched bodies to plain flags for the shared rules. The four hero
// flags go in by position, so their order must match HeroHazardState.
HeroHazardState HazardStateOf(const Player& hero) {
  return {hero.GameWon, hero.Damagable, hero.Immoral, hero.HookStoppedNow};
}

bool MayHurtHero(const Player* hero) { return hero && MayHurtHero(HazardStateOf(*hero)); }

bool IsHook(const SceneObject& body) { return HasHookName(body) && body.GetComponent<Hook>() != nullptr; }

// Without a hero in Player::ply this is false before any flag is read.
bool IsHookHit(const SceneObject& body) {
  const Player* hero = Player::ply.get();
  return hero && IsHookHit(body, body.GetComponent<Hook>() != nullptr, HazardStateOf(*hero));
}

// The trigger test comes first, so a trigger on a static body is no wall.
bool IsWall(const Area& area) {
  if (area.is_trigger) return false;
  const Body* body = area.body();
  return !body || body->body_type() == BodyType::Static;
}

}  // namespace grapnel
