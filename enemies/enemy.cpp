// enemy: the chase, the patrol and the charge each frame; the kill, the bounce and the knock-back.
#include "enemies/enemy.h"

#include "game/contact_names.h"
#include "platform/anim/animator.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr float kRageFirstDelay = 10;
constexpr float kRageInterval = 10;
constexpr float kRageSeconds = 1;
constexpr float kRageSpeedFactor = 2;
constexpr float kChargeSpeedFactor = 1.25f;
constexpr float kBounceImpulse = 2;
constexpr float kBounceSeconds = 3;
constexpr float kKnockBackSeconds = 2;
constexpr const char* kLaughBool = "Laugh";
/// The charge radius on the debug overlay.
constexpr Color kRadiusColor{1, 0.3f, 0.2f, 1};

}  // namespace

void enemy::Describe(ClassBuilder<enemy>& d) {
  GRAPNEL_FIELDS(d, Target, TargetNow, rb, play, platform, Points, Speed, SpawnPoint, EnemyTargets,
      radius, pushPower);
  GRAPNEL_OPERATIONS(d, ForBoss, RageBoss, ReturnBoss, retrunRb, ReturnVel);
}

void enemy::Start() {
  if (Target) {
    ply = scene().FindFirst<Player>();
    anima = GetComponent<Animator>();
    InvokeRepeating("RageBoss", kRageFirstDelay, kRageInterval);
  } else {
    // A patrol without waypoints stands still.
    if (!Points.empty()) CurrentPoint = Points[0];
    if (EnemyTargets) ply = Player::ply;
  }
}

void enemy::Update() {
  const float dt = engine().time.delta();
  // 1. Chase.
  if (Target) StepChase(dt);
  // 2. Patrol, unless charging.
  if (!Target && !stop) StepPatrol(dt);
  // 3. Charge, unless knocked back.
  if (EnemyTargets && !splashed) StepCharge(dt);
}

void enemy::StepChase(float dt) {
  Player* hero = ply.get();
  if (!TargetNow || (hero && hero->Immoral) || !platform || !play) return;
  const float step = (SoFast ? kRageSpeedFactor : 1.0f) * Speed * dt;
  platform->transform.SetPosition(StepToward2D(platform->transform.position(), play->transform.position(), step));
}

void enemy::StepPatrol(float dt) {
  SceneObject* point = CurrentPoint.get();
  if (!point || !platform) return;
  const Vec3 target = point->transform.position();
  // 1. Face the waypoint with the underside.
  transform().SetUp((transform().position() - target).xy());
  // 2. Step toward it.
  Transform& moved = platform->transform;
  moved.SetPosition(StepToward2D(moved.position(), target, Speed * dt));
  // 3. The moved object keeps to this object's local place.
  const Vec3 local = transform().local_position();
  moved.SetLocalPosition({local.x, local.y, 0});
  // 4. Arrival: on to the next waypoint, round the loop.
  if (SamePosition(moved.position(), target) || SamePosition(moved.local_position(), target)) {
    ++Count;
    if (Count >= static_cast<int>(Points.size())) Count = 0;
    CurrentPoint = Points[Count];
  }
}

void enemy::StepCharge(float dt) {
  Player* hero = ply.get();
  if (!hero) return;
  SceneObject& hero_object = hero->object();
  const bool hero_alive = hero_object.active_in_hierarchy();
  // 1. A dead hero ends the charge.
  if (stop && !hero_alive) stop = false;
  // 2. Charge while he is near, hurtable and alive; 3. otherwise the patrol goes on.
  const Vec3 hero_position = hero_object.transform.position();
  if (Distance2D(transform().position(), hero_position) <= radius && !hero->Immoral && hero_alive) {
    transform().SetUp((transform().position() - hero_position).xy());
    stop = true;
    if (platform)
      platform->transform.SetPosition(
          StepToward2D(platform->transform.position(), hero_position, kChargeSpeedFactor * Speed * dt));
  } else {
    stop = false;
  }
}

void enemy::OnTriggerEnter(Area& other) {
  if (!EnemyTargets || !IsHookHit(other.object())) return;
  Player* hero = Player::ply.get();
  if (rb) rb->AddImpulse((transform().position() - hero->transform().position()).xy() * pushPower);
  CancelInvoke("ReturnVel");
  Invoke("ReturnVel", kKnockBackSeconds);
  splashed = true;
}

void enemy::OnTriggerStay(Area& other) {
  if (other.object().tag != kPlayerTag) return;
  Player* hero = Player::ply.get();
  // 1. An invulnerable hero is left alone.
  if (hero && hero->Immoral) return;
  // 2. The kill.
  if (MayHurtHero(hero)) {
    TargetNow = false;
    hero->KillPlayer();
  }
  // 3. The pursuer bounces away, whether or not this contact killed.
  if (Target) ForBoss();
}

void enemy::DescribeDebug(DebugDraw& draw) const { draw.Circle(transform().position().xy(), radius, kRadiusColor); }

void enemy::ForBoss() {
  if (Once) return;
  Once = true;
  CancelInvoke("RageBoss");
  InvokeRepeating("RageBoss", kRageFirstDelay, kRageInterval);
  if (anima) anima->SetBool(kLaughBool, true);
  if (rb && SpawnPoint) {
    const bool above = transform().position().y > SpawnPoint->transform.position().y;
    rb->AddImpulse({0, above ? kBounceImpulse : -kBounceImpulse});
  }
  Invoke("retrunRb", kBounceSeconds);
}

void enemy::StartChase() {
  enabled = true;
  Target = true;
}

void enemy::ResumeChase() { TargetNow = true; }

void enemy::RageBoss() {
  SoFast = true;
  Invoke("ReturnBoss", kRageSeconds);
}

void enemy::ReturnBoss() { SoFast = false; }

void enemy::retrunRb() {
  Once = false;
  if (anima) anima->SetBool(kLaughBool, false);
  if (rb) rb->SetVelocity({0, 0});
}

void enemy::ReturnVel() {
  if (rb) rb->SetVelocity({0, 0});
  splashed = false;
}

}  // namespace grapnel
