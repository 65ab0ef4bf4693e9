// Traps: start in its fixed order, the per-frame steps of each behaviour, the shooter's range test
// and sequences, the fan's cycle, the gates, and the contacts in their order.
#include "enemies/traps.h"

#include <cmath>

#include "game/contact_names.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

// An arrow's delay between Start and GoGoGo. Until then it stays a child of the muzzle it was
// cloned under.
constexpr float kArrowHoldSeconds = 1;
constexpr float kRangeCheckInterval = 0.15f;
// With WalkSpeed 5 the walker climbs at 1 unit per second for 2 s, then moves toward negative x at
// 5 units per second until it is removed 3 s later.
constexpr float kWalkerRiseSeconds = 2;
constexpr float kWalkerLifeAfterRise = 3;
/// The walker rises at this fraction of its WalkSpeed.
constexpr float kWalkerRiseDivisor = 5;
constexpr float kWalkerSpeedFactor = 2;
/// A fire's upward kick; its sideways kick is an integer in [kFireKickMin, kFireKickMax).
constexpr float kFireKickUp = 3;
constexpr int kFireKickMin = -3;
constexpr int kFireKickMax = 3;
/// The aim turns the part's up axis (not its right axis) to the hero.
constexpr float kUpAxisOffsetDegrees = 90;
constexpr const char* kOpenBool = "Open";
constexpr const char* kFanWorkBool = "FanWork";
constexpr Color kRangeColor{1, 0.8f, 0.2f, 1};
constexpr Color kRadiusColor{1, 0.3f, 0.2f, 1};

}  // namespace

void Traps::Describe(ClassBuilder<Traps>& d) {
  GRAPNEL_FIELDS(d, Parent, Holder, Platform, Rotate, Walker, DestroyIt, PlatFormMove, Speed, WalkSpeed,
      TimeToDestroy, Points, Droping, Drop, Wait, positions, Arrower, Arrow,
      ArrowPoint, RotateArrowerPoint, RotateHolderPoint, ArrowerRotateSpeed, HolderRotateSpeed, WaitToShoot, Range,
      layers, ArrowIs, ExplosiveArrow, FireArrow, ArrowSpeed, Radius,
      ImpactEffect, FirePoint, firess, arrowSound, isFan,
      WaitToPush, WaitToStopPush, PushPower, PushDirct, fanEffect, FanAudio, Gate, doClosing, GateAnim,
      GateTrigger, Platform1, Platform2, Platform1Point, Platform1ClosedPoint, Platform2Point, Platform2ClosedPoint,
      PlatformsSpeed, gateTriggers, KeyGate, KeyGateSprite, TrapAnim, TrapSpeed);
  // Start and the sequences refer to these methods by name in strings, so a renamed method has to
  // change here and at those calls together.
  GRAPNEL_OPERATIONS(d, DoGate, ManualOpenGate, CheckPlayerRange, GoGoGo);
  GRAPNEL_SEQUENCES(d, MoveGo, StartShooting, FanRot);
}

void Traps::Start() {
  if (TrapAnim) TrapAnim->speed += TrapSpeed;
  // Opened is the opposite of doClosing, and both gate methods write the pair together: StepLeaves
  // reads doClosing, while the guards against opening twice read Opened.
  Opened = !doClosing;
  if (isFan) {
    PushPower = 1;
    StartSequence("FanRot");
  }
  if (ArrowIs) Invoke("GoGoGo", kArrowHoldSeconds);
  if (Arrower) {
    TheTarget = Player::ply;
    InvokeRepeating("CheckPlayerRange", kRangeCheckInterval, kRangeCheckInterval);
  }
  if (isFan) TheTarget = Player::ply;
  // StepDrop counts Wait itself down, so the interval has to be saved before the first frame uses
  // it up.
  if (Droping) WaitMax = Wait;
  if (DestroyIt) {
    if (Holder) scene().Destroy(Holder.get(), TimeToDestroy);
    if (Parent) scene().Destroy(Parent.get(), TimeToDestroy);
  }
  if (Walker) StartSequence("MoveGo");
  // A platform without waypoints stands still.
  if (PlatFormMove && !Points.empty()) CurrentPoint = Points[0];
}

void Traps::Update() {
  const float dt = engine().time.delta();
  // 1. Gate leaves.
  if (Gate) StepLeaves(dt);
  // 2. Fan push; the push of the frame the hero died in still happens.
  if (isFan && PushNow && CanPush && PushTarget) {
    if (Manager::manage && Manager::manage->Dead) PushNow = false;
    const float power = Player::ply ? Player::ply->FanPushPower : 0;
    PushTarget->transform.Translate(PushDirct * (power * dt));
  }
  // 3. Arrow flight.
  if (ArrowIs && GoNow) transform().Translate(Vec3(transform().up() * (ArrowSpeed * dt)));
  // 4. Shooter aim.
  if (Arrower) {
    // The ray is cast even while the hero is out of range, so Touching can already be true when
    // CheckPlayerRange first finds him near. Turning toward him waits for inRange.
    StepAim();
    if (inRange) LockOnTarget();
  }
  // 5. Dropper.
  if (Droping) StepDrop(dt);
  // 6. Spinner: clockwise on screen.
  if (Rotate && Parent) Parent->transform.SetRotation(Parent->transform.rotation() - Speed * dt);
  // 7. Walker.
  if (Walker && Holder) {
    if (Up) Holder->transform.Translate({0, WalkSpeed / kWalkerRiseDivisor * dt, 0});
    if (Side) Holder->transform.Translate({-WalkSpeed * dt, 0, 0});
  }
  // 8. Moving platform.
  if (PlatFormMove) StepPlatform(dt);
}

void Traps::StepLeaves(float dt) {
  const float step = PlatformsSpeed * dt;
  auto glide = [step](SceneObject* leaf, SceneObject* point) {
    if (leaf && point) leaf->transform.SetPosition(StepToward3D(leaf->transform.position(), point->transform.position(), step));
  };
  glide(Platform1.get(), (doClosing ? Platform1Point : Platform1ClosedPoint).get());
  glide(Platform2.get(), (doClosing ? Platform2Point : Platform2ClosedPoint).get());
}

// Sets Touching from the first thing the muzzle's ray meets: the hero makes it true, a wall in
// front of him makes it false.
void Traps::StepAim() {
  if (!ArrowPoint) return;
  const Vec2 origin = ArrowPoint->transform.position().xy();
  const auto hit = scene().physics().Raycast(origin, ArrowPoint->transform.up(), Range, static_cast<std::uint32_t>(layers));
  // A ray that meets nothing leaves the last answer standing.
  if (hit && hit->area) Touching = hit->area->object().tag == kPlayerTag;
}

void Traps::StepDrop(float dt) {
  Wait -= dt;
  if (Wait > 0) return;
  // The overshoot is discarded, so a drop comes on the first frame at or past the interval, and at
  // most one per frame. With an interval of 1 and frames of 0.3 s, Wait runs 0.7, 0.4, 0.1, -0.2
  // and the drop comes after 1.2 s.
  Wait = WaitMax;
  // A dropper without spots or without a template drops nothing.
  if (!Drop || positions.empty()) return;
  const int pick = engine().random.Range(0, static_cast<int>(positions.size()));
  // An empty entry in positions costs this turn: nothing drops until the next interval ends.
  if (SceneObject* spot = positions[pick].get()) scene().Clone(*Drop, spot->transform.position(), 0);
}

void Traps::StepPlatform(float dt) {
  SceneObject* point = CurrentPoint.get();
  if (!point || !Platform) return;
  Transform& moved = Platform->transform;
  const Vec3 target = point->transform.position();
  moved.SetPosition(StepToward2D(moved.position(), target, Speed * dt));
  if (SamePosition(moved.position(), target) || SamePosition(moved.local_position(), target)) {
    ++Count;
    // Wraps to the first waypoint: with three points the index runs 0, 1, 2, 0. Points is not
    // empty here, because Start sets CurrentPoint only from a filled list.
    if (Count >= static_cast<int>(Points.size())) Count = 0;
    CurrentPoint = Points[Count];
  }
}

void Traps::LockOnTarget() {
  Player* hero = TheTarget.get();
  if (!hero) return;
  const Vec3 aim = hero->transform().position();
  const float dt = engine().time.delta();
  auto turn = [&](SceneObject* part, float rate) {
    if (!part) return;
    const Vec3 at = part->transform.position();
    // Rotation 0 points the up axis straight up. A hero directly above gives 90 - 90 = 0, and one
    // directly to the right gives 0 - 90 = -90. The angle is taken from each part's own position,
    // so the two parts can differ.
    const float angle = std::atan2(aim.y - at.y, aim.x - at.x) * kRadToDeg - kUpAxisOffsetDegrees;
    part->transform.SetRotation(TurnToward(part->transform.rotation(), angle, dt * rate));
  };
  turn(RotateArrowerPoint.get(), ArrowerRotateSpeed);
  turn(RotateHolderPoint.get(), HolderRotateSpeed);
}

// Switches the shooter on and off. Distance is measured from this object, whereas the aiming ray
// starts at the muzzle. A hero who has won or is Immoral counts as out of range.
void Traps::CheckPlayerRange() {
  Player* hero = TheTarget.get();
  const bool near = hero && !hero->GameWon && !hero->Immoral &&
                    (hero->transform().position() - transform().position()).Length() <= Range;
  if (near) {
    inRange = true;
    // OnceShoot marks a running StartShooting. Without it, each later check would start another
    // sequence beside the first.
    if (Touching && !OnceShoot) {
      OnceShoot = true;
      StartSequence("StartShooting");
    }
  } else if (inRange) {
    StopSequence("StartShooting");
    inRange = false;
    // Must be cleared by hand, since a ray that meets nothing keeps the old answer and would let
    // the next entry shoot without aim.
    Touching = false;
    OnceShoot = false;
  }
}

// Shoots first and waits afterwards, then restarts itself while the hero is in range and in the
// ray. With WaitToShoot 2, arrows appear at 0, 2 and 4 s, and each flies off after its own hold.
// Otherwise it clears OnceShoot so that CheckPlayerRange can start it again.
Sequence Traps::StartShooting() {
  if (Arrow && ArrowPoint)
    scene().Clone(*Arrow, ArrowPoint->transform.position(), ArrowPoint->transform.rotation(), ArrowPoint.get());
  co_await WaitSeconds(WaitToShoot);
  if (inRange && Touching)
    StartSequence("StartShooting");
  else
    OnceShoot = false;
}

void Traps::GoGoGo() {
  // Enables both the flight in Update and the breaking in OnTriggerEnter; an arrow still held does
  // not break on contact.
  GoNow = true;
  // Detached so that the muzzle, which keeps turning toward the hero, no longer carries the arrow
  // along.
  transform().SetParent(nullptr, true);
  if (arrowSound) arrowSound->Play();
}

Sequence Traps::MoveGo() {
  Up = true;
  co_await WaitSeconds(kWalkerRiseSeconds);
  Up = false;
  Side = true;
  // Speed drives the spinner and the platform, so this matters only where those flags are combined
  // with Walker; the walk uses WalkSpeed.
  Speed *= kWalkerSpeedFactor;
  if (Holder) scene().Destroy(Holder.get(), kWalkerLifeAfterRise);
}

// One fan cycle, which starts itself again at the end. With WaitToStopPush 3 and WaitToPush 2 it
// blows from 0 to 3 s, rests until 5 s, then blows again.
Sequence Traps::FanRot() {
  CanPush = true;
  if (TrapAnim) TrapAnim->SetBool(kFanWorkBool, true);
  if (fanEffect) fanEffect->Play();
  if (FanAudio) FanAudio->Play();
  co_await WaitSeconds(WaitToStopPush);
  CanPush = false;
  if (TrapAnim) TrapAnim->SetBool(kFanWorkBool, false);
  if (fanEffect) fanEffect->Stop();
  co_await WaitSeconds(WaitToPush);
  StartSequence("FanRot");
}

void Traps::SetGateTriggers(bool on) {
  for (auto& shape : gateTriggers)
    if (shape) shape->enabled = on;
}

// Toggles a hook gate; key gates are refused here, which is what keeps them open once opened.
void Traps::DoGate() {
  if (!Gate || KeyGate) return;
  // Read before Opened changes: an open gate gives true, so its triggers go on, the Open bool goes
  // off and the leaves head for their closed places.
  const bool closing = Opened;
  SetGateTriggers(closing);
  doClosing = closing;
  if (GateAnim) GateAnim->SetBool(kOpenBool, !closing);
  if (GateTrigger) {
    Transform& button = GateTrigger->transform();
    Vec3 scale = button.local_scale();
    // Taking the absolute value first sets the sign by state and keeps the size: 1.5 becomes -1.5
    // when open and 1.5 when closed.
    scale.x = closing ? std::fabs(scale.x) : -std::fabs(scale.x);
    button.SetLocalScale(scale);
  }
  Opened = !closing;
}

void Traps::ManualOpenGate() {
  if (Opened) return;
  SetGateTriggers(false);
  if (Player::ply) Player::ply->pickOnce = false;
  doClosing = false;
  if (GateAnim) GateAnim->SetBool(kOpenBool, true);
  if (GateTrigger && !KeyGateSprite.empty()) GateTrigger->picture = KeyGateSprite;
  Opened = true;
}

void Traps::OnTriggerEnter(Area& other) {
  SceneObject& body = other.object();
  // 1. The kill: every trap but fans and gates.
  if (body.tag == kPlayerTag && !isFan && !Gate) {
    Player* hero = Player::ply.get();
    if (MayHurtHero(hero)) hero->KillPlayer();
  }
  // 2. The key opens a closed key gate; an open one leaves a second key with the hero.
  if (Gate && KeyGate && body.tag == kPickableTag && !Opened) {
    scene().Destroy(&body);
    ManualOpenGate();
  }
  // 3. A flying arrow breaks on whatever it meets.
  if (ArrowIs && GoNow && !object().destroyed()) Hit();
}

void Traps::Hit() {
  const Vec3 here = transform().position();
  if (FireArrow) {
    for (auto& fire : firess) {
      if (!fire || !FirePoint) continue;
      SceneObject* flame = scene().Clone(*fire, FirePoint->transform.position(), FirePoint->transform.rotation());
      // The clone takes FirePoint's rotation, which follows the arrow's flight; this resets it so
      // that each flame stands upright.
      flame->transform.SetRotation(0);
      if (Body* body = flame->GetComponent<Body>()) {
        // Has to precede the impulse, which has no effect on a body that is not dynamic.
        body->SetType("dynamic");
        body->AddImpulse({static_cast<float>(engine().random.Range(kFireKickMin, kFireKickMax)), kFireKickUp});
      }
    }
  } else if (ImpactEffect) {
    scene().Clone(*ImpactEffect, here, transform().rotation());
  }
  if (ExplosiveArrow && !OnceExplode) {
    OnceExplode = true;
    for (Area* area : scene().physics().OverlapCircle(here.xy(), Radius))
      if (Player* hero = area->object().GetComponent<Player>()) hero->KillPlayer();
  }
  Player* hero = Player::ply.get();
  if (hero && hero->HookAudioDestroy) scene().Clone(*hero->HookAudioDestroy, here, transform().rotation());
  // Last, because the effects above still need this object's position and rotation.
  scene().Destroy(&object());
}

void Traps::OnTriggerStay(Area& other) {
  if (!isFan || other.object().tag != kPlayerTag) return;
  Player* hero = Player::ply.get();
  if (hero && hero->Immoral) return;
  if (CanPush) {
    // Only records whom to push; Update does the moving, scaled by frame time.
    PushTarget = &other.object();
    PushNow = true;
  }
}

void Traps::OnTriggerExit(Area& other) {
  // PushTarget keeps its old value, as Update ignores it while PushNow is false.
  if (isFan && other.object().tag == kPlayerTag) PushNow = false;
}

void Traps::DescribeDebug(DebugDraw& draw) const {
  const Vec2 here = transform().position().xy();
  if (Range > 0) draw.Circle(here, Range, kRangeColor);
  if (Radius > 0) draw.Circle(here, Radius, kRadiusColor);
  if (ArrowPoint) {
    const Vec2 from = ArrowPoint->transform.position().xy();
    // Matches the ray StepAim casts: same start, axis and length.
    draw.Line(from, from + ArrowPoint->transform.up() * Range, kRangeColor);
  }
}

}  // namespace grapnel
