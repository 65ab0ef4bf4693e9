// GoatMissile: the flight, the kill on touch, the breaking, the lifetime and the return to the pool.
#include "bosses/goat_missile.h"

#include "game/contact_names.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

void GoatMissile::Describe(ClassBuilder<GoatMissile>& d) { GRAPNEL_FIELDS(d, FlySpeed, LifeTime, BreakOnHit); }

void GoatMissile::OnEnable() {
  // Without this reset, a reused pooled missile would keep its old age and could end on its first
  // frame.
  age_ = 0;
  ending_ = false;
}

void GoatMissile::Update() {
  if (ending_) {
    End();
    return;
  }
  const float dt = engine().time.delta();
  if (FlySpeed != 0) transform().Translate(Vec3(transform().right() * (FlySpeed * dt)));
  age_ += dt;
  // With FlySpeed 8 and LifeTime 2 the flight covers about 16 units; a LifeTime of 0 sets no age
  // limit.
  if (LifeTime > 0 && age_ >= LifeTime) End();
}

void GoatMissile::OnTriggerEnter(Area& other) { Strike(other); }
void GoatMissile::OnTriggerStay(Area& other) { Strike(other); }

void GoatMissile::Strike(Area& other) {
  // A missile that has struck ignores further contacts until Update ends it.
  if (ending_ || object().destroyed()) return;
  const bool hero_body = other.object().tag == kPlayerTag;
  if (hero_body) {
    Player* hero = Player::ply.get();
    if (MayHurtHero(hero)) hero->KillPlayer();
  }
  // The tag alone decides here, so a hero whom MayHurtHero spares still breaks the missile.
  if (BreakOnHit && (hero_body || IsWall(other))) ending_ = true;
}

void GoatMissile::End() {
  ending_ = false;
  if (SceneObject* pool = pool_.get()) {
    // Going below the inactive pool object is what switches the missile off.
    transform().SetParent(pool);
  } else {
    scene().Destroy(&object());
  }
}

void GoatMissile::SetPool(SceneObject* pool) { pool_ = pool; }

}  // namespace grapnel
