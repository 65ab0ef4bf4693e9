// Chapter3BossMan: the chase and retreat with the arms' clamps each frame, the ability pick and its
// pieces (each a timed call by name), the hook hits and the death.
#include "bosses/chapter3_boss_man.h"

#include <algorithm>
#include <cmath>

#include "enemies/bats_attack.h"
#include "enemies/eye_of_evils.h"
#include "enemies/traps.h"
#include "game/store_keys.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr float kChargedSpeedFactor = 1.2f;
constexpr float kRetreatSpeedFactor = 1.25f;
/// A normal charge at low health, and the ultra charge, on top of ChargedSpeed.
constexpr float kLowHealthChargeFactor = 1.5f;
constexpr float kUltraChargeFactor = 2;
constexpr int kLowHealthCharge = 20;

constexpr float kAbilityInterval = 7;
/// Every ability ends (or stops its spawns) this long after it starts.
constexpr float kAbilitySeconds = 4;
constexpr int kAbilityCount = 5;
enum Ability { kCharge = 0, kFans = 1, kBats = 2, kHoles = 3, kBalls = 4 };
/// The ultra charge comes when a draw from [0, kUltraChargeDraws) gives kUltraChargeValue.
constexpr int kUltraChargeDraws = 10;
constexpr int kUltraChargeValue = 8;

constexpr float kRaisedFanPush = 3;
constexpr float kRestingFanPush = 1;
constexpr float kBatInterval = 0.75f;
constexpr float kHoleInterval = 1.25f;
/// The later balls of a volley, seconds after the first.
constexpr float kBallDelays[] = {1, 2, 3, 3.5f, 4};
constexpr float kBallFaceSeconds = 0.2f;
constexpr float kFlickerInterval = 0.05f;
constexpr float kFlickerMax = 0.25f;

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kDarkRed{0.2f, 0, 0, 1};

/// The indicator's steps: at or below each health, its green.
struct HealthStep {
  int health;
  Color color;
};
constexpr HealthStep kHealthSteps[] = {
    {100, {0, 0.9f, 0, 1}},
    {50, {0, 0.65f, 0, 1}},
    {20, {0, 0.4f, 0, 1}},
};

// The arms' clamps on their local angle in [0, 360), in this order: an angle strictly between
// `above` and `below` is set to `to`.
struct ArmClamp {
  bool right;
  float above, below, to;
};
constexpr ArmClamp kArmClamps[] = {
    {true, 110, 170, 110},
    {false, 0, 65, 65},
    {true, 170, 245, 245},
    {false, 280, 360, 280},
};

constexpr int kChapterWon = 1;
/// The trigger of the boss's own animator for its hit flash and sound (presentation only).
constexpr const char* kHitTrigger = "Hit";
/// Pre-made copies per template, enough for the first abilities of a fight to clone nothing.
constexpr int kPooledBats = 12;
constexpr int kPooledHoles = 8;
constexpr int kPooledBallsPerPoint = 6;
constexpr int kMaxPooled = 64;
constexpr const char* kPoolHolderName = "Chapter3BossMan spawns";

float LocalAngle(const SceneObject& arm) {
  float a = std::fmod(arm.transform.local_rotation().z, 360.0f);
  if (a < 0) a += 360;
  return a >= 360 ? 0 : a;
}

void SetLocalAngle(SceneObject& arm, float angle) {
  Vec3 r = arm.transform.local_rotation();
  arm.transform.SetLocalRotation({r.x, r.y, angle});
}

}  // namespace

void Chapter3BossMan::Describe(ClassBuilder<Chapter3BossMan>& d) {
  GRAPNEL_FIELDS(d, TargetStart, TheBoss, MiddlePoint, TopPoint, BottomPoint, thePl, speed, RightStick, LeftStick,
      limit, limit2, Health, HealthDisplay, HealthImage, deathEffect, DoPosition, bossFace, BossJaw, ChargedSpeed,
      orginalSpeed, theFourFans, theFourFansSprites, Bat, BatPoints, DeathHole, DeathHolePoints, Ball, BallPoints,
      BossFrom);
  GRAPNEL_OPERATIONS(d, StartTheGame, GetDamaged, CallAbility, SpawnBats, SpawnHole, Charge, UltraCharge,
      UltraChargeChangeColor, ReutrnCharge, EndFans, EndBats, EndHole, SpawnBall, ReturnBallSpawn);
}

void Chapter3BossMan::Start() {
  // 1. The charge and the start speed.
  ChargedSpeed = speed * kChargedSpeedFactor;
  orginalSpeed = speed;
  // 2. A full bar.
  if (Slider* bar = HealthDisplay.get()) {
    bar->max_value = static_cast<float>(Health);
    bar->SetValue(bar->max_value);
  }
  // A template cannot name the level's hero, so an empty reference takes him.
  if (!thePl) thePl = Player::ply;
  FillPools();
}

void Chapter3BossMan::FillPools() {
  auto fill = [&](const Ref<SceneObject>& entry, int count) {
    const SceneObject* source = entry.get();
    if (!source || count <= 0) return;
    if (!pool_holder_) {
      pool_holder_ = scene().CreateObject(kPoolHolderName);
      pool_holder_->SetActive(false);
    }
    Pool* pool = nullptr;
    for (Pool& p : pools_)
      if (p.source == source) pool = &p;
    if (!pool) pool = &pools_.emplace_back(Pool{source, {}});
    for (int i = 0; i < std::min(count, kMaxPooled); ++i)
      pool->copies.emplace_back(scene().Clone(*source, {}, 0, pool_holder_.get()));
  };
  if (!BatPoints.empty()) fill(Bat, kPooledBats);
  if (!DeathHolePoints.empty()) fill(DeathHole, kPooledHoles);
  fill(Ball, kPooledBallsPerPoint * static_cast<int>(std::max<std::size_t>(BossFrom.size(), 1)));
}

void Chapter3BossMan::StartTheGame() {
  TargetStart = true;
  InvokeRepeating("CallAbility", kAbilityInterval, kAbilityInterval);
}

void Chapter3BossMan::Update() {
  if (!TargetStart || dead_) return;
  Player* hero = thePl.get();
  if (!hero) return;
  const Vec3 hero_at = hero->transform().position();
  const float step = speed * engine().time.delta();
  // 1. The chase while the hero is there; while he is away, the retreat to the half it is in.
  if (SceneObject* body = TheBoss.get()) {
    const Vec3 at = body->transform.position();
    if (hero->object().active_in_hierarchy()) {
      body->transform.SetPosition(StepToward2D(at, hero_at, step));
    } else {
      const SceneObject* middle = MiddlePoint.get();
      const bool upper = middle && at.y > middle->transform.position().y;
      if (const SceneObject* retreat = upper ? TopPoint.get() : BottomPoint.get())
        body->transform.SetPosition(StepToward2D(at, retreat->transform.position(), step * kRetreatSpeedFactor));
      else
        body->transform.SetPosition({at.x, at.y, 0});
    }
  }
  // 2. The arms turn toward the hero; 3. their clamps, each reading the angle the ones before left.
  AimArm(RightStick.get(), hero_at);
  AimArm(LeftStick.get(), hero_at);
  for (const ArmClamp& clamp : kArmClamps) {
    SceneObject* arm = (clamp.right ? RightStick : LeftStick).get();
    if (!arm) continue;
    const float angle = LocalAngle(*arm);
    if (angle > clamp.above && angle < clamp.below) SetLocalAngle(*arm, clamp.to);
  }
}

void Chapter3BossMan::AimArm(SceneObject* arm, Vec3 hero) {
  if (!arm) return;
  const Vec3 d = hero - arm->transform.position();
  // On the hero's own point an arm has no direction to take and keeps the one it has.
  if (d.x == 0 && d.y == 0) return;
  arm->transform.SetRotation(std::atan2(d.y, d.x) * kRadToDeg);
}

void Chapter3BossMan::CallAbility() {
  switch (engine().random.Range(0, kAbilityCount)) {
    case kCharge:
      if (engine().random.Range(0, kUltraChargeDraws) == kUltraChargeValue)
        UltraCharge();
      else
        Charge();
      break;
    case kFans:
      for (std::size_t i = 0; i < theFourFans.size(); ++i) {
        if (Traps* fan = theFourFans[i].get()) fan->PushPower = kRaisedFanPush;
        if (i < theFourFansSprites.size())
          if (SpriteRenderer* sprite = theFourFansSprites[i].get()) sprite->color = kRed;
      }
      Invoke("EndFans", kAbilitySeconds);
      break;
    case kBats:
      InvokeRepeating("SpawnBats", 0, kBatInterval);
      Invoke("EndBats", kAbilitySeconds);
      break;
    case kHoles:
      InvokeRepeating("SpawnHole", 0, kHoleInterval);
      Invoke("EndHole", kAbilitySeconds);
      break;
    case kBalls:
      SpawnBall();
      for (float delay : kBallDelays) Invoke("SpawnBall", delay);
      break;
  }
}

void Chapter3BossMan::Charge() {
  if (Health <= kLowHealthCharge) {
    TintFace(kDarkRed);
    speed = ChargedSpeed * kLowHealthChargeFactor;
  } else {
    TintFace(kRed);
    speed = ChargedSpeed;
  }
  Invoke("ReutrnCharge", kAbilitySeconds);
}

void Chapter3BossMan::UltraCharge() {
  speed = ChargedSpeed * kUltraChargeFactor;
  InvokeRepeating("UltraChargeChangeColor", 0, kFlickerInterval);
  Invoke("ReutrnCharge", kAbilitySeconds);
}

void Chapter3BossMan::UltraChargeChangeColor() {
  Random& random = engine().random;
  const float r = random.Range(0.0f, kFlickerMax);
  const float g = random.Range(0.0f, kFlickerMax);
  const float b = random.Range(0.0f, kFlickerMax);
  TintFace({r, g, b, 1});
}

void Chapter3BossMan::ReutrnCharge() {
  speed = orginalSpeed;
  TintFace(kWhite);
  CancelInvoke("UltraChargeChangeColor");
}

void Chapter3BossMan::EndFans() {
  for (const Ref<Traps>& fan : theFourFans)
    if (fan) fan->PushPower = kRestingFanPush;
  for (const Ref<SpriteRenderer>& sprite : theFourFansSprites)
    if (sprite) sprite->color = kWhite;
}

void Chapter3BossMan::SpawnBats() { SpawnAtRandom(Bat, BatPoints); }
void Chapter3BossMan::EndBats() { CancelInvoke("SpawnBats"); }
void Chapter3BossMan::SpawnHole() { SpawnAtRandom(DeathHole, DeathHolePoints); }
void Chapter3BossMan::EndHole() { CancelInvoke("SpawnHole"); }

void Chapter3BossMan::SpawnBall() {
  // 1. A full volley from around the boss, or one ball at a single-ball point.
  if (engine().random.Range(0, 2) == 1) {
    if (const SceneObject* ball = Ball.get())
      for (const Ref<SceneObject>& from : BossFrom)
        if (from) SpawnAt(*ball, *from);
  } else if (!BallPoints.empty()) {
    const SceneObject* where = BallPoints[engine().random.Range(0, static_cast<int>(BallPoints.size()))].get();
    if (Ball && where) SpawnAt(*Ball, *where);
  }
  // 2, 3. The face flashes red for a moment.
  TintFace(kRed);
  CancelInvoke("ReturnBallSpawn");
  Invoke("ReturnBallSpawn", kBallFaceSeconds);
}

void Chapter3BossMan::ReturnBallSpawn() { TintFace(kWhite); }

void Chapter3BossMan::SpawnAtRandom(const Ref<SceneObject>& what, const std::vector<Ref<SceneObject>>& points) {
  if (points.empty()) return;
  DoPosition = points[engine().random.Range(0, static_cast<int>(points.size()))];
  if (what && DoPosition) SpawnAt(*what, *DoPosition);
}

void Chapter3BossMan::SpawnAt(const SceneObject& what, const SceneObject& where) {
  const Vec3 position = where.transform.position();
  const float rotation = where.transform.rotation();
  for (Pool& pool : pools_) {
    if (pool.source != &what) continue;
    while (!pool.copies.empty()) {
      SceneObject* copy = pool.copies.back().get();
      pool.copies.pop_back();
      if (!copy) continue;
      // Placed first, then out of the inactive holder, which starts it as a fresh clone.
      copy->transform.SetPosition(position);
      copy->transform.SetRotation(rotation);
      copy->transform.SetParent(nullptr);
      return;
    }
  }
  scene().Clone(what, position, rotation);
}

void Chapter3BossMan::OnTriggerEnter(Area& other) {
  // Only the hook head while it flies: a hook that has stopped does no damage.
  if (IsHookHit(other.object())) GetDamaged();
}

void Chapter3BossMan::GetDamaged() {
  // A second hit in the frame of the death (the object goes at its end) changes nothing.
  if (dead_) return;
  // 1. One point off; 2. the indicator darkens at each step reached.
  --Health;
  if (UiImage* image = HealthImage.get())
    for (const HealthStep& s : kHealthSteps)
      if (Health <= s.health) image->color = s.color;
  if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(kHitTrigger);
  // 3. The death.
  if (Health <= 0) Die();
  // 4. The bar.
  if (Slider* bar = HealthDisplay.get()) bar->SetValue(static_cast<float>(Health));
}

void Chapter3BossMan::Die() {
  dead_ = true;
  TargetStart = false;
  // Nothing of the fight runs in the rest of this frame.
  CancelAllInvokes();
  // 1. The bats, then the exploding eyes.
  for (BatsAttack* bat : scene().FindAll<BatsAttack>()) scene().Destroy(&bat->object());
  for (EyeOfEvils* eye : scene().FindAll<EyeOfEvils>()) scene().Destroy(&eye->object());
  // 2. The hero cannot be hurt any more, and wins.
  if (Player* hero = thePl.get()) {
    hero->Immoral = true;
    hero->CallWin();
  }
  // 3. The chapter's completion.
  Store& store = engine().store();
  if (Manager* manager = Manager::manage.get()) store.SetInt(kNextChapterUnlockedKey, manager->ChapterNumber);
  store.SetInt(kGameWonC3Key, kChapterWon);
  // 4. The effect, health 0, and the boss (with its unused pre-made spawns) gone.
  if (deathEffect) scene().Clone(*deathEffect, transform().position(), transform().rotation());
  Health = 0;
  scene().Destroy(pool_holder_.get());
  scene().Destroy(&object());
}

void Chapter3BossMan::TintFace(Color color) {
  if (bossFace) bossFace->color = color;
  if (BossJaw) BossJaw->color = bossFace ? bossFace->color : color;
}

}  // namespace grapnel
