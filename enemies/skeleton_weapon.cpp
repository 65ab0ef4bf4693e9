// SkeletonWeapon: the kill on touch, the arrow's flight, its breaking and its lifetime.
#include "enemies/skeleton_weapon.h"

#include "game/contact_names.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

void SkeletonWeapon::Describe(ClassBuilder<SkeletonWeapon>& d) { GRAPNEL_FIELDS(d, FlySpeed, LifeTime, BreakOnHit); }

void SkeletonWeapon::Start() {
  if (LifeTime > 0) scene().Destroy(&object(), LifeTime);
}

void SkeletonWeapon::Update() {
  if (FlySpeed == 0) return;
  transform().Translate(Vec3(transform().right() * (FlySpeed * engine().time.delta())));
}

void SkeletonWeapon::OnTriggerEnter(Area& other) { Strike(other); }
// Staying counts as well, so a hero who was protected on entering is killed once the hazard rules
// allow it.
void SkeletonWeapon::OnTriggerStay(Area& other) { Strike(other); }

void SkeletonWeapon::Strike(Area& other) {
  // One arrow can meet several areas before it is removed; after the first break the rest are
  // ignored.
  if (object().destroyed()) return;
  const bool hero_body = other.object().tag == kPlayerTag;
  if (hero_body) {
    Player* hero = Player::ply.get();
    if (MayHurtHero(hero)) hero->KillPlayer();
  }
  // Outside the hurt check on purpose of order: an arrow breaks on the hero's body even when he
  // may not be hurt.
  if (BreakOnHit && (hero_body || IsWall(other))) scene().Destroy(&object());
}

}  // namespace grapnel
