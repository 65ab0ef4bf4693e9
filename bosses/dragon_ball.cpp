// DragonBall: flight, fuse, the blast and the return to the pool.
#include "bosses/dragon_ball.h"

#include "game/contact_names.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

void DragonBall::Describe(ClassBuilder<DragonBall>& d) {
  GRAPNEL_FIELDS(d, Speed, Gravity, FuseTime, Radius, BlastTime, BallSprite, Explosion, BlastSound);
  GRAPNEL_OPERATIONS(d, Explode);
}

void DragonBall::OnEnable() {
  // The up axis is read only here, so a launcher must place and turn the ball before activating
  // it. Pointing straight up with the default values, it peaks 6 units higher after 2 s.
  velocity_ = transform().up() * Speed;
  age_ = 0;
  exploded_ = false;
  SetActiveIfPresent(BallSprite, true);
  if (ParticleEffect* blast = Explosion.get()) {
    blast->Stop();
    blast->Clear();
  }
}

void DragonBall::Update() {
  const float dt = engine().time.delta();
  age_ += dt;
  if (exploded_) {
    // The blast has played: back to the pool.
    if (age_ >= BlastTime) object().SetActive(false);
    return;
  }
  velocity_.y -= Gravity * dt;
  transform().Translate(Vec3(velocity_.x * dt, velocity_.y * dt, 0));
  if (age_ >= FuseTime) Explode();
}

void DragonBall::OnTriggerEnter(Area& other) {
  // The ball stays active while its blast plays, so contacts can still arrive.
  if (exploded_) return;
  if (other.object().tag == kPlayerTag || !other.is_trigger) Explode();
}

void DragonBall::Explode() {
  if (exploded_) return;
  exploded_ = true;
  // From here the same clock times the blast. Without the reset, a ball set off by its 3 s fuse
  // would already be past BlastTime and vanish on the next update.
  age_ = 0;
  SetActiveIfPresent(BallSprite, false);
  if (ParticleEffect* blast = Explosion.get()) blast->Play();
  if (AudioSource* sound = BlastSound.get()) sound->Play();
  Player* hero = Player::ply.get();
  if (!MayHurtHero(hero)) return;
  const Vec3 apart = hero->transform().position() - transform().position();
  // Tested once, ignoring depth: a hero entering the blast later is unharmed.
  if (apart.x * apart.x + apart.y * apart.y <= Radius * Radius) hero->KillPlayer();
}

}  // namespace grapnel
