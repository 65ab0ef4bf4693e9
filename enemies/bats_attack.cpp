// BatsAttack: the chase, the clinging hold on the hero and the hook's knock-back.
#include "enemies/bats_attack.h"

#include "level/manager.h"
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

constexpr const char* kFlyTrigger = "uFly";
constexpr float kKnockBackSeconds = 0.2125f;
/// One knock in kStrongKnockOdds (the draw kStrongKnockDraw) is kStrongKnockFactor times as strong.
constexpr int kStrongKnockOdds = 5;
constexpr int kStrongKnockDraw = 2;
constexpr float kStrongKnockFactor = 3;
/// The chase radius on the debug overlay.
constexpr Color kRadiusColor{0.7f, 0.3f, 1, 1};

bool HeroIsDead() {
  Manager* manager = Manager::manage.get();
  return manager && manager->Dead;
}

}  // namespace

void BatsAttack::Describe(ClassBuilder<BatsAttack>& d) {
  GRAPNEL_FIELDS(d, OnRadius, plyy, Radius, Speed, Stopdis, pushPower, rb, SelfDestroy);
  GRAPNEL_OPERATIONS(d, ReturnVel);
}

void BatsAttack::Start() {
  if (SelfDestroy > 0) scene().Destroy(&object(), SelfDestroy);
  plyy = Player::ply;
  if (Animator* anim = GetComponent<Animator>()) anim->SetTrigger(kFlyTrigger);
}

void BatsAttack::Update() {
  Player* hero = plyy.get();
  // Without a hero there is nothing to chase: the bat hangs where it is.
  if (!hero) return;
  const Vec3 hero_position = hero->transform().position();
  const float d = Distance2D(transform().position(), hero_position);
  // 1. Chase.
  if ((!OnRadius || d <= Radius) && !stop && !splashed && !hero->Immoral && !HeroIsDead())
    transform().SetPosition(StepToward2D(transform().position(), hero_position, Speed * engine().time.delta()));
  // 2. Cling, or 3. let go once out of reach.
  if (d <= Stopdis) {
    if (hero->Immoral) return;
    stop = true;
    hero->BatFrozen = true;
    wasInside = true;
    if (HeroIsDead()) {
      LetGo();
      scene().Destroy(&object());
    }
  } else if (wasInside) {
    wasInside = false;
    LetGo();
  }
}

void BatsAttack::OnTriggerEnter(Area& other) {
  if (!IsHookHit(other.object())) return;
  Player* hero = Player::ply.get();
  const bool strong = engine().random.Range(0, kStrongKnockOdds) == kStrongKnockDraw;
  if (rb) {
    rb->SetVelocity({0, 0});
    const Vec2 impulse = (transform().position() - hero->transform().position()).xy() * pushPower;
    rb->AddImpulse(strong ? impulse * kStrongKnockFactor : impulse);
  }
  CancelInvoke("ReturnVel");
  Invoke("ReturnVel", kKnockBackSeconds);
  splashed = true;
}

void BatsAttack::OnDisable() {
  if (stop) LetGo();
}

void BatsAttack::DescribeDebug(DebugDraw& draw) const {
  if (OnRadius) draw.Circle(transform().position().xy(), Radius, kRadiusColor);
}

void BatsAttack::ReturnVel() {
  if (rb) rb->SetVelocity({0, 0});
  splashed = false;
}

void BatsAttack::LetGo() {
  stop = false;
  if (Player* hero = plyy.get()) hero->BatFrozen = false;
}

}  // namespace grapnel
