// Chapter2Boss: the patrol and the spawn point's facing each frame, the wave chain ("Cycle" and
// "SpawnTheThing", each starting the other), the hook hits, the anger and the death.
#include "bosses/chapter2_boss.h"

#include <algorithm>

#include "enemies/bats_attack.h"
#include "enemies/eye_of_evils.h"
#include "enemies/spikes.h"
#include "enemies/the_skeletons.h"
#include "game/store_keys.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr float kAngrySpeedFactor = 1.5f;
constexpr int kAngryExtraMinions = 10;
constexpr float kAngryPauseDivisor = 1.25f;
constexpr float kAngrySpawnWaitFactor = 2;
constexpr Color kAngryTint{0.5f, 0, 0, 1};
/// The wait after a wave's last minion, before the next pause.
constexpr double kAfterWaveSeconds = 0.5;
constexpr int kChapterWon = 1;
// Triggers of the boss's own animator (its template's hit flash and anger, with their sounds).
constexpr const char* kHitTrigger = "Hit";
constexpr const char* kAngryTrigger = "Angry";
/// Copies of each Spawn entry made at level start, so that spawning makes no objects while they
/// last: an angry wave's worth, at most kMaxPooledPerEntry.
constexpr int kMaxPooledPerEntry = 64;
constexpr const char* kPoolHolderName = "Chapter2Boss minions";

}  // namespace

void Chapter2Boss::Describe(ClassBuilder<Chapter2Boss>& d) {
  GRAPNEL_FIELDS(d, Plyy, CPoint, Points, Speed, CurrentPoint, WhatToSpawn, PointToSpawn, PointsToSpawn,
      Spawn, Duration, SpawnWait, Counter, AmountToSpawn, dir, Lives, LivesHalf, LivesDisplay, Dead,
      deathEffect, DoubleLive, onceAngry, image, image2);
  GRAPNEL_OPERATIONS(d, doCycle, AngryBoss);
  GRAPNEL_SEQUENCES(d, Cycle, SpawnTheThing);
}

void Chapter2Boss::Start() {
  // 1. The anger and angry lives from the start lives.
  DoubleLive = Lives * 2;
  LivesHalf = Lives / 2;
  // 2. The hero.
  Plyy = scene().FindFirst<Player>();
  // 3. The first patrol point and spawn point; empty lists leave them empty.
  CPoint = Points.empty() ? nullptr : Points[0];
  const bool counter_fits = Counter >= 0 && Counter < static_cast<int>(PointsToSpawn.size());
  PointToSpawn = counter_fits ? PointsToSpawn[Counter] : nullptr;
  // 4. The widest camera for the arena.
  if (Manager* manager = Manager::manage.get()) manager->zoomOut();
  // 5. A full bar.
  if (Slider* bar = LivesDisplay.get()) {
    bar->max_value = static_cast<float>(Lives);
    bar->SetValue(bar->max_value);
  }
  anima = GetComponent<Animator>();
  FillPools();
}

void Chapter2Boss::FillPools() {
  const int per_entry = std::min(std::max(AmountToSpawn, 0) + kAngryExtraMinions, kMaxPooledPerEntry);
  for (const Ref<SceneObject>& entry : Spawn) {
    const SceneObject* source = entry.get();
    if (!source) continue;
    if (!pool_holder_) {
      pool_holder_ = scene().CreateObject(kPoolHolderName);
      pool_holder_->SetActive(false);
    }
    MinionPool* pool = nullptr;
    for (MinionPool& p : pools_)
      if (p.source == source) pool = &p;
    if (!pool) pool = &pools_.emplace_back(MinionPool{source, {}});
    for (int i = 0; i < per_entry; ++i)
      pool->copies.emplace_back(scene().Clone(*source, {}, 0, pool_holder_.get()));
  }
}

SceneObject* Chapter2Boss::TakePooled(const SceneObject& source) {
  for (MinionPool& pool : pools_) {
    if (pool.source != &source) continue;
    while (!pool.copies.empty()) {
      SceneObject* copy = pool.copies.back().get();
      pool.copies.pop_back();
      if (copy) return copy;
    }
  }
  return nullptr;
}

void Chapter2Boss::Update() {
  if (Dead) return;
  // 1. The spawn point turns its up axis away from the hero.
  SceneObject* spawn_point = PointToSpawn.get();
  if (spawn_point && Plyy) {
    dir = (spawn_point->transform.position() - Plyy->transform().position()).xy();
    spawn_point->transform.SetUp(dir);
  }
  // 2. Patrol step.
  SceneObject* point = CPoint.get();
  if (!point) return;
  const Vec3 target = point->transform.position();
  transform().SetPosition(StepToward2D(transform().position(), target, Speed * engine().time.delta()));
  // 3. Arrival: on to the next point, round the loop.
  if (SamePosition(transform().position(), target)) {
    ++CurrentPoint;
    if (CurrentPoint < 0 || CurrentPoint >= static_cast<int>(Points.size())) CurrentPoint = 0;
    CPoint = Points[CurrentPoint];
  }
}

void Chapter2Boss::doCycle() {
  if (Manager* manager = Manager::manage.get()) manager->zoomOut();
  Dead = false;
  StopAllSequences();
  StartSequence("Cycle");
}

Sequence Chapter2Boss::Cycle() {
  co_await WaitSeconds(Duration);

  if (!Spawn.empty()) {
    ++Counter;
    if (Counter < 0 || Counter >= static_cast<int>(Spawn.size())) Counter = 0;
    WhatToSpawn = Spawn[Counter];
  }
  if (!PointsToSpawn.empty())
    PointToSpawn = PointsToSpawn[engine().random.Range(0, static_cast<int>(PointsToSpawn.size()))];
  StartSequence("SpawnTheThing");
}

Sequence Chapter2Boss::SpawnTheThing() {
  for (int i = 0; i < AmountToSpawn; ++i) {
    co_await WaitSeconds(SpawnWait);
    SpawnMinion();
  }
  co_await WaitSeconds(kAfterWaveSeconds);

  StartSequence("Cycle");
}

void Chapter2Boss::SpawnMinion() {
  SceneObject* what = WhatToSpawn.get();
  SceneObject* where = PointToSpawn.get();
  // A missing template or spawn point clones nothing; the wave's waits still run.
  if (!what || !where) return;
  const Vec3 position = where->transform.position();
  const float rotation = where->transform.rotation();
  // A pooled copy is placed first and then leaves its inactive holder, which runs its creation
  // hooks there as a fresh clone's would; with none left the template is cloned.
  SceneObject* minion = TakePooled(*what);
  if (minion) {
    minion->transform.SetPosition(position);
    minion->transform.SetRotation(rotation);
    minion->transform.SetParent(nullptr);
  } else {
    minion = scene().Clone(*what, position, rotation);
  }
  // An exploding eye sinks along its down axis: away from the hero, like the spawn point.
  if (minion->GetComponent<EyeOfEvils>()) minion->transform.SetUp(dir);
  // A skeleton is aimed at the hero at once, so its own search for him is skipped.
  if (TheSkeletons* skeleton = minion->GetComponent<TheSkeletons>()) {
    Player* hero = Plyy.get();
    skeleton->TheTarget = hero ? &hero->object() : nullptr;
    skeleton->thePlayerr = hero;
    skeleton->Target = true;
  }
}

void Chapter2Boss::OnTriggerEnter(Area& other) {
  // 1. Only the flying hook hurts: not a hook being pulled back, nor one that has stuck.
  if (Dead) return;
  Player* hero = Plyy.get();
  if (!hero || !hero->HookGo || !IsHookHit(other.object())) return;
  // 2. A life off.
  --Lives;
  ShowLives();
  Animate(kHitTrigger);
  // 3. Angry at half; 4. dead at 0 (the anger refills first, so start lives of 1 survive it).
  if (Lives <= LivesHalf && onceAngry) AngryBoss();
  if (Lives <= 0) KillBoss();
}

void Chapter2Boss::AngryBoss() {
  if (!onceAngry) return;
  // 1. Double lives, once.
  Lives = DoubleLive;
  onceAngry = false;
  // 2. Harder moves and waves.
  Speed *= kAngrySpeedFactor;
  AmountToSpawn += kAngryExtraMinions;
  Duration /= kAngryPauseDivisor;
  SpawnWait *= kAngrySpawnWaitFactor;
  // 3. The red tint on both pictures.
  if (image) image->color = kAngryTint;
  if (image2) image2->color = image ? image->color : kAngryTint;
  // 4. The bar refilled to the angry lives.
  if (Slider* bar = LivesDisplay.get()) bar->max_value = static_cast<float>(DoubleLive);
  ShowLives();
  // The anger plays instead of the flash of the hit that caused it.
  if (Animator* animator = anima.get()) animator->ResetTrigger(kHitTrigger);
  Animate(kAngryTrigger);
}

void Chapter2Boss::KillBoss() {
  if (Dead) return;
  // 1. Final: no more moves, hits or waves.
  Dead = true;
  StopAllSequences();
  // 2. The level is won.
  if (Plyy) Plyy->CallWin();
  // 3. The chapter's completion.
  Store& store = engine().store();
  if (Manager* manager = Manager::manage.get()) store.SetInt(kNextChapterUnlockedKey, manager->ChapterNumber);
  store.SetInt(kGameWonC2Key, kChapterWon);
  // 4. The death effect where the boss stands.
  if (deathEffect) scene().Clone(*deathEffect, transform().position(), transform().rotation());
  // 5, 6. The minions.
  ClearMinions();
  // 7. Gone at the end of the frame, with the unused pooled minions.
  scene().Destroy(pool_holder_.get());
  scene().Destroy(&object());
}

void Chapter2Boss::ClearMinions() {
  // Skeletons leave by their own death (an effect where each stood).
  for (TheSkeletons* skeleton : scene().FindAll<TheSkeletons>()) skeleton->DestroyThis();
  // A spike that burns out loses its component; its object still goes at its own time.
  for (Spikes* spike : scene().FindAll<Spikes>())
    if (spike->TimeToDestroy != 0) scene().DestroyComponent(spike);
  // Attacking bats and exploding eyes go too: an eye left behind would still explode, and its
  // blast kills even a hero who has won, which ends his win line before the win screen.
  for (BatsAttack* bat : scene().FindAll<BatsAttack>()) scene().Destroy(&bat->object());
  for (EyeOfEvils* eye : scene().FindAll<EyeOfEvils>()) scene().Destroy(&eye->object());
}

void Chapter2Boss::ShowLives() {
  if (Slider* bar = LivesDisplay.get()) bar->SetValue(static_cast<float>(Lives));
}

void Chapter2Boss::Animate(const char* trigger) {
  if (Animator* animator = anima.get()) animator->SetTrigger(trigger);
}

}  // namespace grapnel
