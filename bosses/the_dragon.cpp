// TheDragon: the head's aim and the flight each frame, the endless chain of attacks (each attack
// ends by starting the next through DragonAction), the hit boxes' contacts, the damage, the
// beating and the win.
#include "bosses/the_dragon.h"

#include <algorithm>
#include <cmath>

#include "game/contact_names.h"
#include "game/store_keys.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// The arena's camera size (half the view height), set at level start and when the fight starts.
constexpr float kArenaZoom = 7.5f;
/// The head turns by this times the frame delta of the way to its aim each frame (at most all).
constexpr float kHeadTurnRate = 50;

// The points, by role.
constexpr int kHoverPoint = 0;
constexpr int kDivePoint = 1;
constexpr int kFlyingAttackPoint = 2;
constexpr int kGroundPoint = 3;
constexpr int kAngerPoint = 4;
constexpr int kExitPoint = 5;

// The sounds, by role.
constexpr int kFireSound = 0;
constexpr int kAttackSound = 1;

/// The attack index reserved for low health, and what it becomes above that health.
constexpr int kLowHealthAttack = 5;
constexpr int kLowHealthLimit = 25;
constexpr int kLowHealthStandIn = 2;

/// Health at or below which a hit shows red; a heal shows green from kGreenFromHealth.
constexpr int kRedUpToHealth = 10;
constexpr int kGreenFromHealth = 10;
constexpr Color kHealthGreen{0, 1, 0, 1};
constexpr Color kHealthRed{1, 0, 0, 1};
constexpr int kHealPerStep = 5;

constexpr float kBeatenSpeedFactor = 2;
/// The flying attack halves the speed and doubles it again at its end.
constexpr float kFlyingAttackSlowdown = 0.5f;
constexpr float kFlyingAttackRestore = 2;
constexpr float kWinDelaySeconds = 4;
constexpr int kChapterWon = 1;

// Animation parameters.
constexpr const char* kFlying = "Flying";
constexpr const char* kHealing = "Healing";
constexpr const char* kGoFire = "GoFire";

/// Balls made at level start: two flying attacks' worth, so an attack never clones.
constexpr int kPooledBalls = 14;
constexpr const char* kPoolHolderName = "TheDragon balls";

/// The burst waits after each ball of an attack, seconds.
constexpr double kAirBurstWaits[] = {0.25, 0.25, 0.25, 5};
constexpr double kFlyingAttackWaits[] = {0.25, 0.1, 0.25, 0.1, 0.25, 0.1, 5};
constexpr double kGroundBurstWaits[] = {0.25, 0.25, 0.25, 3};
constexpr double kHealWaits[] = {1, 1, 1, 5};

}  // namespace

void TheDragon::Describe(ClassBuilder<TheDragon>& d) {
  GRAPNEL_FIELDS(d, DamageTrigger, DragonGo, DragonGo2, mainDragon, HealthImage, DragonsHead, TheTarget,
      DragonAnima, DragonHeadAnima, FireMouth, ExplosiveBall, ExplosivePoint, Health, HealthDisplay, Speed,
      TheDragonItSelf, Point, Points, FunctionNames, WhichFunction, value, DragonSprites, OrgColors,
      AngerColors, BeastModeColors, stayDis, DragonAudio, Again);
  GRAPNEL_OPERATIONS(d, StartTheDragon, TakeDamage, WinThis);
  GRAPNEL_SEQUENCES(d, DoFire, DoAttack, DoExplode, FlyingAttack, GroundAttack, AngerMode);
}

// --- Level start and every frame -----------------------------------------------------------------

void TheDragon::Start() {
  if (DamageTrigger) return;
  // 1. The pictures' own colours (the list grows to the pictures when the scene sized it short).
  if (OrgColors.size() < DragonSprites.size()) OrgColors.resize(DragonSprites.size());
  for (std::size_t i = 0; i < DragonSprites.size(); ++i)
    if (SpriteRenderer* sprite = DragonSprites[i].get()) OrgColors[i] = sprite->color;
  // 2. The arena's zoom, kept by the manager's intro.
  if (Manager* manager = Manager::manage.get()) manager->NoZoomer = true;
  SetArenaZoom();
  // 3. A full bar.
  if (Slider* bar = HealthDisplay.get()) {
    bar->max_value = static_cast<float>(Health);
    bar->SetValue(static_cast<float>(Health));
  }
  // 4. On the wing.
  SetFlying(true);

  if (!TheTarget)
    if (Player* hero = Player::ply.get()) TheTarget = &hero->object();
  FillBallPool();
}

void TheDragon::Update() {
  if (DamageTrigger) return;
  const float dt = engine().time.delta();
  // 1. The head turns toward the target, most of the way in one frame.
  SceneObject* head = DragonsHead.get();
  SceneObject* target = TheTarget.get();
  if (head && target) {
    const Vec3 to = target->transform.position() - head->transform.position();
    const float aim = std::atan2(to.y, to.x) * kRadToDeg + value;
    head->transform.SetRotation(TurnToward(head->transform.rotation(), aim, dt * kHeadTurnRate));
  }
  // 2, 3. The flight.
  SceneObject* body = TheDragonItSelf.get();
  SceneObject* point = Point.get();
  if (!body || !point) return;
  const float step = Speed * dt;
  if (DragonGo) body->transform.SetPosition(StepToward2D(body->transform.position(), point->transform.position(), step));
  if (DragonGo2) {
    const Vec3 aim = point->transform.position() + Vec3(stayDis.x, stayDis.y, 0);
    body->transform.SetPosition(StepToward3D(body->transform.position(), aim, step));
  }
}

// --- The fight -----------------------------------------------------------------------------------

void TheDragon::doCycle() {
  if (DamageTrigger || started_ || Health <= 0) return;
  StartTheDragon();
}

void TheDragon::StartTheDragon() {
  if (DamageTrigger) return;
  started_ = true;
  // 1. The arena's zoom.
  SetArenaZoom();
  // 2. Toward the hover point.
  FlyTo(kHoverPoint);
  DragonGo = true;
  // 3. The first attack is always the fire breath.
  StartSequence("DoFire");
}

void TheDragon::DragonAction() {
  if (FunctionNames.empty()) return;
  // 1. A random attack; 2. the one for low health only at 25 or below.
  int attack = engine().random.Range(0, static_cast<int>(FunctionNames.size()));
  if (attack == kLowHealthAttack && Health > kLowHealthLimit) attack = kLowHealthStandIn;
  // 3. Started by name; a name that is no sequence of ours starts nothing.
  WhichFunction = attack;
  const std::string& name = FunctionNames[attack];
  const OperationInfo* op = info().FindOperation(name);
  if (op && op->is_sequence) StartSequence(name);
}

Sequence TheDragon::DoFire() {
  SetFlying(true);
  FlyTo(kHoverPoint);
  GoFireBoth();
  co_await WaitSeconds(1);

  PlayFire();
  PlayAudio(kFireSound);
  co_await WaitSeconds(5);

  DragonAction();
}

Sequence TheDragon::DoAttack() {
  DragonGo = false;
  DragonGo2 = true;
  SetFlying(true);
  FlyTo(kHoverPoint);
  co_await WaitSeconds(1);

  GoFireBoth();
  FlyTo(kDivePoint);
  PlayAudio(kAttackSound);
  co_await WaitSeconds(5);

  FlyTo(kHoverPoint);
  co_await WaitSeconds(1);

  DragonGo = true;
  DragonGo2 = false;
  DragonAction();
}

Sequence TheDragon::DoExplode() {
  SetFlying(true);
  FlyTo(kHoverPoint);
  GoFireBoth();
  co_await WaitSeconds(1);

  for (double wait : kAirBurstWaits) {
    CloneBall();
    co_await WaitSeconds(wait);
  }

  DragonAction();
}

Sequence TheDragon::FlyingAttack() {
  Speed *= kFlyingAttackSlowdown;
  SetFlying(true);
  FlyTo(kFlyingAttackPoint);
  GoFireBoth();
  PlayFire();
  PlayAudio(kFireSound);
  co_await WaitSeconds(1);

  for (double wait : kFlyingAttackWaits) {
    CloneBall();
    co_await WaitSeconds(wait);
  }

  FlyTo(kHoverPoint);
  if (ParticleEffect* fire = FireMouth.get()) fire->Stop();
  co_await WaitSeconds(1);

  Speed *= kFlyingAttackRestore;
  DragonAction();
}

Sequence TheDragon::GroundAttack() {
  FlyTo(kGroundPoint);
  SetFlying(false);
  co_await WaitSeconds(2);

  GoFireHead();
  co_await WaitSeconds(1);

  PlayFire();
  PlayAudio(kFireSound);
  co_await WaitSeconds(4);

  GoFireHead();
  co_await WaitSeconds(1);

  for (double wait : kGroundBurstWaits) {
    CloneBall();
    co_await WaitSeconds(wait);
  }

  // "Flying" stays off until a later attack sets it.
  DragonAction();
}

Sequence TheDragon::AngerMode() {
  for (std::size_t i = 0; i < DragonSprites.size() && i < AngerColors.size(); ++i)
    if (SpriteRenderer* sprite = DragonSprites[i].get()) sprite->color = AngerColors[i];
  SetFlying(true);
  SetHealing(true);
  FlyTo(kAngerPoint);
  PlayAudio(kAttackSound);
  co_await WaitSeconds(1);

  for (double wait : kHealWaits) {
    // A heal step: never above the bar's maximum.
    Health += kHealPerStep;
    if (Slider* bar = HealthDisplay.get())
      if (bar->max_value < static_cast<float>(Health)) Health = static_cast<int>(bar->max_value);
    ShowHealth();
    if (Health >= kGreenFromHealth) TintHealth(kHealthGreen);
    co_await WaitSeconds(wait);
  }

  SetHealing(false);
  for (std::size_t i = 0; i < DragonSprites.size() && i < OrgColors.size(); ++i)
    if (SpriteRenderer* sprite = DragonSprites[i].get()) sprite->color = OrgColors[i];
  co_await WaitSeconds(1);

  DragonAction();
}

// --- Hits, the beating and the win ---------------------------------------------------------------

void TheDragon::OnTriggerEnter(Area& other) {
  if (!DamageTrigger) return;
  SceneObject& body = other.object();
  // 1. The flying hook, once until it leaves.
  if (IsHookHit(body) && !Again) {
    if (TheDragon* dragon = mainDragon.get()) dragon->TakeDamage();
    Again = true;
  }
  // 2. The hero's body.
  Player* hero = Player::ply.get();
  if (body.tag == kPlayerTag && MayHurtHero(hero)) hero->KillPlayer();
}

void TheDragon::OnTriggerExit(Area& other) {
  if (DamageTrigger && HasHookName(other.object())) Again = false;
}

void TheDragon::TakeDamage() {
  // 1. A beaten dragon takes nothing more.
  if (Health <= 0) return;
  // 2. A point off.
  --Health;
  TintHealth(Health <= kRedUpToHealth ? kHealthRed : kHealthGreen);
  // 3. Beaten.
  if (Health == 0) {
    if (Player* hero = Player::ply.get()) {
      hero->Immoral = true;
      hero->DontTimeSet = true;
    }
    StopAllSequences();
    Health = 0;
    Speed *= kBeatenSpeedFactor;
    FlyTo(kExitPoint);
    Invoke("WinThis", kWinDelaySeconds);
    if (Manager* manager = Manager::manage.get()) {
      manager->TimerSet();
      manager->UnlockNextLevel();
    }
  }
  // 4. The bar.
  ShowHealth();
}

void TheDragon::WinThis() {
  SetFlying(false);
  SetHealing(true);
  Player* hero = Player::ply.get();
  if (hero) {
    hero->Immoral = true;
    hero->DontTimeSet = true;
    hero->CallWin();
  }
  Store& store = engine().store();
  if (Manager* manager = Manager::manage.get()) store.SetInt(kNextChapterUnlockedKey, manager->ChapterNumber);
  store.SetInt(kGameWonC4Key, kChapterWon);
}

// --- Helpers -------------------------------------------------------------------------------------

void TheDragon::SetArenaZoom() {
  // The manager's camera; before the manager's own level start has found it, the main camera.
  Manager* manager = Manager::manage.get();
  if (!manager) return;
  Camera* camera = manager->Zoomer ? manager->Zoomer.get() : Camera::Main(scene());
  if (camera) camera->orthographic_size = kArenaZoom;
}

void TheDragon::FlyTo(int index) {
  Point = index >= 0 && index < static_cast<int>(Points.size()) ? Points[index] : nullptr;
}

void TheDragon::SetFlying(bool on) {
  if (Animator* body = DragonAnima.get()) body->SetBool(kFlying, on);
}

void TheDragon::SetHealing(bool on) {
  if (Animator* body = DragonAnima.get()) body->SetBool(kHealing, on);
}

void TheDragon::GoFireBoth() {
  if (Animator* body = DragonAnima.get()) body->SetTrigger(kGoFire);
  GoFireHead();
}

void TheDragon::GoFireHead() {
  if (Animator* head = DragonHeadAnima.get()) head->SetTrigger(kGoFire);
}

void TheDragon::PlayAudio(int index) {
  if (index < static_cast<int>(DragonAudio.size()))
    if (AudioSource* sound = DragonAudio[index].get()) sound->Play();
}

void TheDragon::PlayFire() {
  if (ParticleEffect* fire = FireMouth.get()) fire->Play();
}

void TheDragon::ShowHealth() {
  if (Slider* bar = HealthDisplay.get()) bar->SetValue(static_cast<float>(Health));
}

void TheDragon::TintHealth(Color color) {
  if (UiImage* image = HealthImage.get()) image->color = color;
}

void TheDragon::FillBallPool() {
  const SceneObject* source = ExplosiveBall.get();
  if (!source) return;
  pool_holder_ = scene().CreateObject(kPoolHolderName);
  pool_holder_->SetActive(false);
  balls_.reserve(kPooledBalls * 2);
  for (int i = 0; i < kPooledBalls; ++i) balls_.emplace_back(scene().Clone(*source, {}, 0, pool_holder_.get()));
}

void TheDragon::CloneBall() {
  SceneObject* source = ExplosiveBall.get();
  SceneObject* where = ExplosivePoint.get();
  if (!source || !where) return;
  const Vec3 position = where->transform.position();
  const float rotation = where->transform.rotation();
  // A pooled ball is free once it has played out (it deactivates itself) or before its first
  // use; it is placed first, so that it starts from the mouth as a fresh clone would.
  for (const Ref<SceneObject>& pooled : balls_) {
    SceneObject* ball = pooled.get();
    if (!ball || ball->active_in_hierarchy()) continue;
    ball->transform.SetPosition(position);
    ball->transform.SetRotation(rotation);
    if (ball->transform.parent()) ball->transform.SetParent(nullptr);
    ball->SetActive(true);
    return;
  }
  balls_.emplace_back(scene().Clone(*source, position, rotation));
}

}  // namespace grapnel
