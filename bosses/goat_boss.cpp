// GoatBoss: the hover and the dragons' flight each frame, the blocker check, the attack cycle and
// its attacks, the hook hits, the death and the last words.
#include "bosses/goat_boss.h"

#include <algorithm>
#include <cmath>

#include "bosses/goat_missile.h"
#include "enemies/the_skeletons.h"
#include "game/hazard_rules.h"
#include "game/store_keys.h"
#include "game/typed_text.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// The arena's camera size, fixed for the whole fight.
constexpr float kArenaZoom = 7.5f;
constexpr float kCheckHookSeconds = 0.1f;
/// The blocker drifts away from the boss at this many units a second.
constexpr float kBlockerDriftSpeed = 1.0f / 15.0f;
/// The blocker goes this long after the first order while the hook stays in the ring.
constexpr float kBlockerLifeSeconds = 2;
/// Interpolation rates (× frame delta) of the blocker's and the dragon head's turns.
constexpr float kBlockerTurnRate = 9999;
constexpr float kDragonHeadTurnRate = 50;
constexpr float kDragonSpeed = 4;

// Attack indices with a fixed meaning.
constexpr int kSwordsAttack = 0;
constexpr int kHealingStandIn = 1;
constexpr int kHealingAttack = 3;
constexpr int kRareAttack = 5;
/// The rare attack stays only when a draw in [0, kRareDraws) gives kRareLuckyDraw.
constexpr int kRareDraws = 50;
constexpr int kRareLuckyDraw = 7;

constexpr double kBeforeAttackSeconds = 1;
constexpr double kTauntCharSeconds = 0.04;
/// The taunt stays this long (unscaled) and is part of the cycle's WaitForNext time.
constexpr double kTauntHoldSeconds = 4;
constexpr double kSwordsBeforeClearSeconds = 15;

constexpr float kSwordJitter = 0.5f;
constexpr float kSwordMaxWait = 0.7f;
constexpr double kSwordClearStepSeconds = 0.1;

constexpr double kFireBallWaits[] = {3, 6, 7, 4, 3};
constexpr double kFlyerStepSeconds = 0.1;
constexpr float kFlyerSpeed = 1;

// Arrow volleys: first and last index of each.
constexpr int kVolleyA[] = {0, 18};
constexpr int kVolleyB[] = {19, 36};
constexpr int kVolleyC[] = {37, 81};
constexpr int kVolleyD[] = {82, 125};
/// A draw in [0, kVolleyOrderDraws) other than 0 fires A before B.
constexpr int kVolleyOrderDraws = 5;
constexpr double kVolleyGapSeconds = 5;

constexpr double kDragonArriveSeconds = 10;
constexpr double kDragonAimSeconds = 1;
constexpr double kDragonFireSeconds = 5;
constexpr double kDragonLeaveSeconds = 15;
constexpr const char* kDragonFlying = "Flying";
constexpr const char* kDragonHealing = "Healing";
constexpr const char* kDragonFire = "GoFire";

constexpr int kHealAmount = 4;
constexpr double kHealSeconds = 4;

constexpr int kChapterWon = 1;
constexpr int kShowLastChapter = 1;
constexpr const char* kLastLine = "OK WAIT WAIT I... I will give you directions... it's...";
constexpr double kBeforeLastLineSeconds = 1;
constexpr double kLastLineCharSeconds = 0.07;
constexpr double kAfterLastLineSeconds = 0.5;
constexpr float kPieceImpulseX = 5;
constexpr float kPieceImpulseYMin = 5;
constexpr float kPieceImpulseYMax = 10;
constexpr double kBeforeWinSeconds = 2;

/// The boss animator's hurt flash.
constexpr const char* kHitTrigger = "Hit";

/// Copies of each missile template made at level start: as many as can be in flight at once
/// (a sword lives 4 s and drops every 0.35 s on average; a volley of up to 45 arrows lives 5 s).
constexpr int kSwordPoolSize = 16;
constexpr int kFireBallPoolSize = 4;
constexpr int kArrowPoolSize = 48;
constexpr const char* kPoolHolderName = "GoatBoss missiles";

constexpr Color kOuterRingColor{1, 0.45f, 0.2f, 1};
constexpr Color kInnerRingColor{1, 0.85f, 0.3f, 1};

/// Degrees of the direction from `from` to `to`.
float AngleTo(Vec3 from, Vec3 to) { return std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg; }

}  // namespace

void GoatBoss::Describe(ClassBuilder<GoatBoss>& d) {
  GRAPNEL_FIELDS(d, blockerOut, Parent, TheHook, Blocker, ThePlayers, Radius, Radius2, Talk, Dial, dialSound,
      TheSword, SwordPoints, SwordPointsOriginal, AllSwords, Speed, GoatPoints, FireBall, BallPoint, BallPoint2,
      BallPoint3, BallPoint4, FlyingEnemy, FlyPoints, Actions, WaitForNext, Health, HealthDisplay, Dead, healing,
      GoToPoints, Effect, halfHealth, LastPoint, BossSprite, DeadHead, DeadBody, DeadEffect, Explode, ArrowPoint,
      TheArrow, TheDragons, ClosePoint, LeavePoint, GoPoint, DragonsHead, SpawnPoint, HeadDragon, BodyDragon, Fire,
      FireSound, value);
  GRAPNEL_OPERATIONS(d, StartTheGoat, CheckHook);
  GRAPNEL_SEQUENCES(d, GoatStarted, DoSwords, ClearSwords, SpawnFireBall, SpawnFlying, ThrowArrow, DoDragon,
      HealthLow, BossDead);
}

// --- Level start and every frame ---------------------------------------------------------------

void GoatBoss::Start() {
  // 1. The whole arena in view, and the player's zoom no longer changes it.
  if (Manager* manager = Manager::manage.get()) {
    manager->NoZoomer = true;
    Camera* camera = manager->Zoomer ? manager->Zoomer.get() : Camera::Main(scene());
    if (camera) camera->orthographic_size = kArenaZoom;
  }
  // 2. The blocker check.
  InvokeRepeating("CheckHook", kCheckHookSeconds, kCheckHookSeconds);
  // 3. A full bar.
  start_health_ = Health;
  if (Slider* bar = HealthDisplay.get()) {
    bar->max_value = static_cast<float>(Health);
    bar->SetValue(static_cast<float>(Health));
  }
  halfHealth = Health / 2;
  // The missiles' pools, so that a long fight makes no new objects.
  FillPool(TheSword, kSwordPoolSize);
  FillPool(FireBall, kFireBallPoolSize);
  FillPool(TheArrow, kArrowPoolSize);
}

void GoatBoss::FillPool(const Ref<SceneObject>& what, int count) {
  const SceneObject* source = what.get();
  if (!source || !source->GetComponent<GoatMissile>()) return;
  for (const MissilePool& pool : pools_)
    if (pool.source == source) return;
  SceneObject* holder = scene().CreateObject(kPoolHolderName);
  holder->SetActive(false);
  pools_.push_back({source, holder});
  for (int i = 0; i < count; ++i) {
    SceneObject* copy = scene().Clone(*source, {}, 0, holder);
    copy->GetComponent<GoatMissile>()->SetPool(holder);
  }
}

void GoatBoss::Update() {
  const float dt = engine().time.delta();
  if (!Dead) {
    // The blocker drifts along its down axis, away from the boss.
    if (SceneObject* blocker = blockerOut.get())
      blocker->transform.Translate(Vec3(blocker->transform.up() * (-kBlockerDriftSpeed * dt)));
    // The hover.
    SceneObject* body = Parent.get();
    SceneObject* target = PointAt(GoatPoints, 0);
    if (!healing && body && target)
      body->transform.SetPosition(StepToward2D(body->transform.position(), target->transform.position(), Speed * dt));
  }
  // The dragons fly on and aim even after the boss's death.
  SceneObject* dragons = TheDragons.get();
  if (!dragons || !dragons->active_in_hierarchy()) return;
  if (SceneObject* go = GoPoint.get())
    dragons->transform.SetPosition(StepToward3D(dragons->transform.position(), go->transform.position(), kDragonSpeed * dt));
  SceneObject* head = DragonsHead.get();
  SceneObject* hero = ThePlayers ? ThePlayers.get() : (Player::ply ? &Player::ply->object() : nullptr);
  if (!head || !hero) return;
  const float aim = AngleTo(head->transform.position(), hero->transform.position()) + value;
  head->transform.SetRotation(TurnToward(head->transform.rotation(), aim, dt * kDragonHeadTurnRate));
}

void GoatBoss::DescribeDebug(DebugDraw& draw) const {
  const Vec2 at = transform().position().xy();
  draw.Circle(at, Radius, kOuterRingColor);
  draw.Circle(at, Radius2, kInnerRingColor);
}

// --- The blocker --------------------------------------------------------------------------------

void GoatBoss::CheckHook() {
  // 1, 2. Only while alive, and only for a hook in the ring (both radii strict).
  if (Dead) return;
  SceneObject* body = Parent.get();
  SceneObject* hook = TheHook.get();
  if (!body || !hook) return;
  const float d = Distance2D(body->transform.position(), hook->transform.position());
  if (!(Radius2 < d && d < Radius)) return;
  // 3. A new blocker at the hook, its up axis toward the boss.
  if (!blockerOut && Blocker) {
    SceneObject* blocker = scene().Clone(*Blocker, hook->transform.position(), hook->transform.rotation());
    const float facing = AngleTo(blocker->transform.position(), body->transform.position()) - 90;
    blocker->transform.SetRotation(
        TurnToward(blocker->transform.rotation(), facing, engine().time.delta() * kBlockerTurnRate));
    blockerOut = blocker;
  }
  // 4. Its end is ordered again every check; the first order is the one that counts.
  if (SceneObject* blocker = blockerOut.get()) scene().Destroy(blocker, kBlockerLifeSeconds);
}

// --- The fight ----------------------------------------------------------------------------------

void GoatBoss::StartTheGoat() {
  started_ = true;
  StartSequence("GoatStarted");
}

void GoatBoss::doCycle() {
  if (!started_) StartTheGoat();
}

Sequence GoatBoss::GoatStarted() {
  std::string taunt;
  // Each pass is one cycle; the loop is the cycle starting the next.
  for (;;) {
    // 1, 2.
    if (Slider* bar = HealthDisplay.get(); bar && bar->object().active_in_hierarchy())
      bar->SetValue(static_cast<float>(Health));
    co_await WaitSeconds(kBeforeAttackSeconds);

    // 3. The pick: the rare attack comes 1 time in 50 it is drawn; no healing above half health.
    const int count = static_cast<int>(Actions.size());
    int r = engine().random.Range(0, count);
    if (r == kRareAttack && engine().random.Range(0, kRareDraws) != kRareLuckyDraw) r = kSwordsAttack;
    if (r == kHealingAttack && Health > halfHealth) r = kHealingStandIn;

    // 4. The attack, when its name is one of the boss's sequences.
    if (r < count) {
      const OperationInfo* attack = info().FindOperation(Actions[r]);
      if (attack && attack->is_sequence) StartSequence(Actions[r]);
    }

    // 5, 6. The taunt.
    // (The line is a named local: a temporary inside a co_await expression is not safe with
    // every compiler we build with. It lives for the whole routine, so each cycle's line reuses
    // the room of the last one.)
    taunt.clear();
    if (r < static_cast<int>(Talk.size())) taunt = Talk[r];
    ClearLine(Dial);
    co_await TypeLine(Dial, dialSound, taunt, kTauntCharSeconds);
    co_await WaitUnscaledSeconds(kTauntHoldSeconds);
    ClearLine(Dial);

    // 7. The rest of the cycle; the swords are cleared 15 s in.
    const double wait_for_next = r < static_cast<int>(WaitForNext.size()) ? WaitForNext[r] : 0.0;
    if (r == kSwordsAttack) {
      co_await WaitSeconds(kSwordsBeforeClearSeconds);
      StartSequence("ClearSwords");
    }
    if (wait_for_next - kTauntHoldSeconds > 0) {
      co_await WaitSeconds(wait_for_next - kTauntHoldSeconds);
    } else {
      co_await NextFrame();
    }

    // 8. The retreat ends with its cycle.
    if (r == kHealingAttack) {
      healing = false;
      StopSequence("HealthLow");
      if (SceneObject* body = Parent.get(); body && PointAt(GoToPoints, 0))
        body->transform.SetPosition(GoToPoints[0]->transform.position());
      PuffIfApart();
    }
    // 9. The next cycle.
  }
}

Sequence GoatBoss::DoSwords() {
  const int count = static_cast<int>(SwordPoints.size());
  if (count == 0) co_return;  // nowhere to drop from: the spawner ends
  for (;;) {
    // 1, 2. A point, nudged sideways.
    const int a = engine().random.Range(0, count);
    const float shift = engine().random.Range(-kSwordJitter, kSwordJitter);
    if (SceneObject* point = SwordPoints[a].get()) {
      point->transform.Translate(Vec3(shift, 0, 0));
      // 3.
      if (SceneObject* sword = CloneAt(TheSword, point, point->transform.rotation())) AllSwords.emplace_back(sword);
    }
    // 4, 5.
    co_await WaitSeconds(engine().random.Range(0.0f, kSwordMaxWait));
  }
}

Sequence GoatBoss::ClearSwords() {
  // 1. The sword points go home.
  for (std::size_t i = 0; i < SwordPoints.size() && i < SwordPointsOriginal.size(); ++i) {
    SceneObject* point = SwordPoints[i].get();
    SceneObject* home = SwordPointsOriginal[i].get();
    if (point && home && !SamePosition(point->transform.position(), home->transform.position()))
      point->transform.SetPosition(home->transform.position());
  }
  // 2.
  StopSequence("DoSwords");
  // 3. The swords listed now go one by one, from the front. A spawner started meanwhile appends
  //    behind them; its swords stay listed for the next clear instead of being lost.
  const std::size_t listed = AllSwords.size();
  for (std::size_t i = 0; i < listed; ++i) {
    co_await WaitSeconds(kSwordClearStepSeconds);
    if (AllSwords.empty()) break;
    Ref<SceneObject> sword = AllSwords.front();
    AllSwords.erase(AllSwords.begin());
    // Still out: not destroyed, and (a pooled one) not back in its pool.
    if (SceneObject* out = sword.get(); out && out->active_in_hierarchy()) RemoveSword(*out);
  }
  if (AllSwords.empty()) std::vector<Ref<SceneObject>>().swap(AllSwords);
}

Sequence GoatBoss::SpawnFireBall() {
  // 1. To the fireball point.
  if (GoatPoints.size() >= 3) GoatPoints[0] = GoatPoints[2];
  co_await WaitSeconds(kFireBallWaits[0]);
  // 2-5. Four fireballs; the last two take the second's rotation.
  CloneAt(FireBall, BallPoint.get(), BallPoint ? BallPoint->transform.rotation() : 0);
  co_await WaitSeconds(kFireBallWaits[1]);
  const float second_rotation = BallPoint2 ? BallPoint2->transform.rotation() : 0;
  CloneAt(FireBall, BallPoint2.get(), second_rotation);
  co_await WaitSeconds(kFireBallWaits[2]);
  CloneAt(FireBall, BallPoint3.get(), BallPoint2 ? BallPoint2->transform.rotation() : second_rotation);
  co_await WaitSeconds(kFireBallWaits[3]);
  CloneAt(FireBall, BallPoint4.get(), BallPoint2 ? BallPoint2->transform.rotation() : second_rotation);
  co_await WaitSeconds(kFireBallWaits[4]);
  // 6. Home.
  if (GoatPoints.size() >= 3) GoatPoints[0] = GoatPoints[1];
}

Sequence GoatBoss::SpawnFlying() {
  for (std::size_t i = 0; i < FlyPoints.size(); ++i) {
    SceneObject* point = FlyPoints[i].get();
    SceneObject* flyer = point ? CloneAt(FlyingEnemy, point, point->transform.rotation()) : nullptr;
    if (flyer) {
      if (TheSkeletons* skeleton = flyer->GetComponent<TheSkeletons>()) {
        SceneObject* hero = ThePlayers.get();
        skeleton->thePlayerr = hero ? hero->GetComponent<Player>() : nullptr;
        skeleton->TheTarget = hero;
        skeleton->Target = true;
        skeleton->Speed = kFlyerSpeed;
      }
    }
    co_await WaitSeconds(kFlyerStepSeconds);
  }
}

Sequence GoatBoss::ThrowArrow() {
  // 1. A then B, or (1 time in 5) B then A.
  const bool a_first = engine().random.Range(0, kVolleyOrderDraws) != 0;
  const int* first = a_first ? kVolleyA : kVolleyB;
  const int* second = a_first ? kVolleyB : kVolleyA;
  FireVolley(first[0], first[1]);
  co_await WaitSeconds(kVolleyGapSeconds);
  FireVolley(second[0], second[1]);
  // 2, 3.
  co_await WaitSeconds(kVolleyGapSeconds);
  FireVolley(kVolleyC[0], kVolleyC[1]);
  co_await WaitSeconds(kVolleyGapSeconds);
  FireVolley(kVolleyD[0], kVolleyD[1]);
}

void GoatBoss::FireVolley(int first, int last) {
  for (int i = first; i <= last; ++i)
    if (SceneObject* point = PointAt(ArrowPoint, i)) CloneAt(TheArrow, point, point->transform.rotation());
}

Sequence GoatBoss::DoDragon() {
  // 1. In they fly.
  SetActiveIfPresent(TheDragons, true);
  SetDragonBool(kDragonFlying, true);
  GoPoint = ClosePoint;
  co_await WaitSeconds(kDragonArriveSeconds);
  // 2. Aim.
  if (Animator* body = BodyDragon.get()) body->SetTrigger(kDragonFire);
  if (Animator* head = HeadDragon.get()) head->SetTrigger(kDragonFire);
  co_await WaitSeconds(kDragonAimSeconds);
  // 3. Fire.
  if (ParticleEffect* fire = Fire.get()) fire->Play();
  if (AudioSource* sound = FireSound.get()) sound->Play();
  co_await WaitSeconds(kDragonFireSeconds);
  // 4. Off they fly.
  SetDragonBool(kDragonFlying, false);
  SetDragonBool(kDragonHealing, true);
  GoPoint = LeavePoint;
  co_await WaitSeconds(kDragonLeaveSeconds);
  // 5. Back to their waiting place.
  if (SceneObject* dragons = TheDragons.get()) {
    dragons->SetActive(false);
    if (SpawnPoint) dragons->transform.SetPosition(SpawnPoint->transform.position());
  }
}

void GoatBoss::SetDragonBool(const char* name, bool on) {
  if (Animator* body = BodyDragon.get()) body->SetBool(name, on);
}

Sequence GoatBoss::HealthLow() {
  // Each pass is one heal; the loop is the retreat starting itself again.
  for (;;) {
    // 1-3. The puff goes where the boss is leaving from; a new teleport point.
    healing = true;
    if (ParticleEffect* effect = Effect.get(); effect && PointAt(GoToPoints, LastPoint))
      effect->transform().SetPosition(GoToPoints[LastPoint]->transform.position());
    const int a = engine().random.Range(0, static_cast<int>(GoToPoints.size()));
    LastPoint = a;
    // 4.
    Health += kHealAmount;
    ShowHealth();
    // 5.
    if (SceneObject* body = Parent.get(); body && PointAt(GoToPoints, a))
      body->transform.SetPosition(GoToPoints[a]->transform.position());
    PuffIfApart();
    // 6.
    co_await WaitSeconds(kHealSeconds);
    // 7. Full: clamp, home, and the retreat ends.
    if (Health > MaxHealth()) {
      Health = MaxHealth();
      ShowHealth();
      TeleportTo(PointAt(GoToPoints, 0));
      healing = false;
      co_return;
    }
  }
}

// --- Hits and the death -------------------------------------------------------------------------

void GoatBoss::OnTriggerEnter(Area& other) {
  // 1. The hook's collider by its name alone, moving or not.
  if (Dead || !HasHookName(other.object())) return;
  // 2.
  --Health;
  if (Health > 0) {
    ShowHealth();
    // The hurt flash and its sound, when the boss has its animator.
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger(kHitTrigger);
    return;
  }
  // 3.
  Die();
}

void GoatBoss::Die() {
  // 1, 2. The chapter's completion and the level time.
  Store& store = engine().store();
  Manager* manager = Manager::manage.get();
  if (manager) store.SetInt(kNextChapterUnlockedKey, manager->ChapterNumber);
  store.SetInt(kGameWonC5Key, kChapterWon);
  if (manager) {
    manager->TimerSet();
    manager->UnlockNextLevel();
  }
  // 3. The win line must not store the time again.
  if (Player* hero = Player::ply.get()) hero->DontTimeSet = true;
  // 4. The menu's last-chapter notice.
  store.SetInt(kMainMenuLastChapterKey, kShowLastChapter);
  // 5. The fight stops.
  StopAllSequences();
  StartSequence("ClearSwords");
  // 6. The bar goes.
  Health = 0;
  if (Slider* bar = HealthDisplay.get()) {
    bar->SetValue(0);
    bar->object().SetActive(false);
  }
  // 7.
  Dead = true;
  ClearLine(Dial);
  // 8. Home, with a puff when it moves there.
  SceneObject* body = Parent.get();
  SceneObject* home = PointAt(GoToPoints, 0);
  if (body && home && !SamePosition(body->transform.position(), home->transform.position())) {
    body->transform.SetPosition(home->transform.position());
    if (ParticleEffect* effect = Effect.get()) effect->Play();
  }
  // 9.
  healing = false;
  StartSequence("BossDead");
}

Sequence GoatBoss::BossDead() {
  // 1.
  if (Player* hero = Player::ply.get()) hero->Immoral = true;
  co_await WaitSeconds(kBeforeLastLineSeconds);
  // 2, 3. The last line, typed in real time.
  const std::string last_line = kLastLine;
  ClearLine(Dial);
  co_await TypeLine(Dial, dialSound, last_line, kLastLineCharSeconds);
  co_await WaitSeconds(kAfterLastLineSeconds);
  // 4. The break.
  if (SpriteRenderer* sprite = BossSprite.get()) sprite->enabled = false;
  SetActiveIfPresent(DeadHead, true);
  SetActiveIfPresent(DeadBody, true);
  for (const Ref<Body>& piece : Explode) {
    const float x = engine().random.Range(-kPieceImpulseX, kPieceImpulseX);
    const float y = engine().random.Range(kPieceImpulseYMin, kPieceImpulseYMax);
    if (Body* body = piece.get()) body->AddImpulse({x, y});
  }
  co_await WaitSeconds(kBeforeWinSeconds);
  // 5. The win.
  Health = 0;
  ShowHealth();
  if (Player* hero = Player::ply.get()) hero->CallWin();
}

// --- Helpers ------------------------------------------------------------------------------------

SceneObject* GoatBoss::CloneAt(const Ref<SceneObject>& what, const SceneObject* where, float rotation) {
  if (!what || !where) return nullptr;
  const Vec3 position = where->transform.position();
  SceneObject* holder = nullptr;
  for (const MissilePool& pool : pools_)
    if (pool.source == what.get()) holder = pool.holder.get();
  // A pooled copy is placed first and then leaves its inactive holder, which starts it afresh.
  if (holder && !holder->transform.children().empty()) {
    SceneObject* copy = holder->transform.children().back();
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    copy->transform.SetParent(nullptr);
    return copy;
  }
  SceneObject* copy = scene().Clone(*what, position, rotation);
  if (holder)
    if (GoatMissile* missile = copy->GetComponent<GoatMissile>()) missile->SetPool(holder);
  return copy;
}

void GoatBoss::RemoveSword(SceneObject& sword) {
  if (GoatMissile* missile = sword.GetComponent<GoatMissile>()) {
    missile->End();
  } else {
    scene().Destroy(&sword);
  }
}

void GoatBoss::TeleportTo(const SceneObject* point) {
  if (SceneObject* body = Parent.get(); body && point) body->transform.SetPosition(point->transform.position());
  PuffIfApart();
}

void GoatBoss::PuffIfApart() {
  ParticleEffect* effect = Effect.get();
  SceneObject* body = Parent.get();
  if (effect && body && !SamePosition(effect->transform().position(), body->transform.position())) effect->Play();
}

int GoatBoss::MaxHealth() const {
  if (const Slider* bar = HealthDisplay.get()) return static_cast<int>(bar->max_value);
  return start_health_;
}

void GoatBoss::ShowHealth() {
  if (Slider* bar = HealthDisplay.get()) bar->SetValue(static_cast<float>(Health));
}

SceneObject* GoatBoss::PointAt(const std::vector<Ref<SceneObject>>& points, int index) {
  if (index < 0 || index >= static_cast<int>(points.size())) return nullptr;
  return points[index].get();
}

}  // namespace grapnel
