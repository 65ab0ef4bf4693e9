// Traps: one component that the level designer configures into any mechanical hazard: spinner,
// walker, moving platform, dropper, arrow shooter, arrow, fan, hook gate or key gate. Each
// behaviour has its own flag; flags combine on one object. Every trap that is neither a fan nor a
// gate kills the hero on touch.
#pragma once

#include <string>
#include <vector>

#include "game/level_trap.h"

namespace grapnel {

class Animator;
class AudioSource;
class BoxArea;
class ParticleEffect;
class Player;
class SpriteRenderer;

class Traps : public LevelTrap {
  GRAPNEL_COMPONENT(Traps)
 public:
  // Fields in the order the level designer knows them; private ones are run-time state.

  /// Spins (Rotate); destroyed by DestroyIt.
  Ref<SceneObject> Parent;
  /// Walks (Walker); destroyed by DestroyIt and by the walker.
  Ref<SceneObject> Holder;
  /// Travels along Points (PlatFormMove).
  Ref<SceneObject> Platform;
  bool Rotate = false;
  bool Walker = false;
  bool DestroyIt = false;
  bool PlatFormMove = false;
  /// Spin in degrees per second; platform speed in world units per second. The walker doubles it.
  float Speed = 0;
  float WalkSpeed = 0;
  float TimeToDestroy = 0;

 private:
  bool Up = false;
  bool Side = false;

 public:
  /// Platform waypoints in order, then again from the first. A platform without any stands still.
  std::vector<Ref<SceneObject>> Points;

 private:
  Ref<SceneObject> CurrentPoint;
  int Count = 0;

 public:
  bool Droping = false;
  /// What the dropper drops.
  Ref<SceneObject> Drop;
  /// Seconds until the next drop; its scene value is the interval.
  float Wait = 0;

 private:
  float WaitMax = 0;

 public:
  /// Where a drop can appear; a dropper without any drops nothing.
  std::vector<Ref<SceneObject>> positions;
  bool Arrower = false;
  /// The arrow to shoot: an object whose Traps has ArrowIs.
  Ref<SceneObject> Arrow;
  /// Muzzle: the aiming ray leaves along its up axis; arrows start here as its children.
  Ref<SceneObject> ArrowPoint;
  /// The parts that turn toward the hero.
  Ref<SceneObject> RotateArrowerPoint;
  Ref<SceneObject> RotateHolderPoint;
  float ArrowerRotateSpeed = 0;
  float HolderRotateSpeed = 0;
  float WaitToShoot = 0;
  /// Detection distance and length of the aiming ray.
  float Range = 0;

 private:
  bool inRange = false;
  bool Touching = false;
  bool OnceShoot = false;
  Ref<Player> TheTarget;

 public:
  /// Layer mask the aiming ray can hit.
  int layers = -1;
  bool ArrowIs = false;
  bool ExplosiveArrow = false;
  bool FireArrow = false;
  float ArrowSpeed = 0;
  float Radius = 0;
  /// Spawned where an arrow hits (not for fire arrows).
  Ref<SceneObject> ImpactEffect;
  /// Where a fire arrow's fires appear.
  Ref<SceneObject> FirePoint;
  /// The fires, one clone of each per hit.
  std::vector<Ref<SceneObject>> firess;

 private:
  bool GoNow = false;
  bool OnceExplode = false;

 public:
  /// Optional: played at launch.
  Ref<AudioSource> arrowSound;
  bool isFan = false;

 private:
  bool PushNow = false;
  bool CanPush = false;
  Ref<SceneObject> PushTarget;

 public:
  float WaitToPush = 0;
  float WaitToStopPush = 0;
  /// Set by the friend and the chapter 3 boss; the push itself uses the hero's FanPushPower.
  float PushPower = 0;
  /// Push direction in world space.
  Vec3 PushDirct;
  Ref<ParticleEffect> fanEffect;
  Ref<AudioSource> FanAudio;
  bool Gate = false;
  /// The gate is closed; the scene value is the initial state.
  bool doClosing = false;
  Ref<Animator> GateAnim;

 private:
  bool Opened = false;

 public:
  /// The button's picture: mirrored while a hook gate is open.
  Ref<SpriteRenderer> GateTrigger;
  /// The two leaves, and where they go while closed (Point) and open (ClosedPoint).
  Ref<SceneObject> Platform1;
  Ref<SceneObject> Platform2;
  Ref<SceneObject> Platform1Point;
  Ref<SceneObject> Platform1ClosedPoint;
  Ref<SceneObject> Platform2Point;
  Ref<SceneObject> Platform2ClosedPoint;
  float PlatformsSpeed = 0;
  /// Enabled while the gate is closed.
  std::vector<Ref<BoxArea>> gateTriggers;
  /// Opens only with a key, and for good.
  bool KeyGate = false;
  /// The button's picture once a key opened the gate.
  std::string KeyGateSprite;
  /// Optional: the trap's animation (bool "FanWork" for fans).
  Ref<Animator> TrapAnim;
  /// Added to TrapAnim's playback speed at start.
  float TrapSpeed = 0;

  /// Sets up each behaviour whose flag is set, in a fixed order.
  void Start() override;
  /// Leaves, push, flight, aim, drop, spin, walk, platform, in that order.
  void Update() override;
  /// The kill, the key, and an arrow's hit.
  void OnTriggerEnter(Area& other) override;
  /// A fan takes hold of the hero while it blows.
  void OnTriggerStay(Area& other) override;
  /// The hero left the fan.
  void OnTriggerExit(Area& other) override;
  /// Range and Radius circles and the aiming ray.
  void DescribeDebug(DebugDraw& draw) const override;

  void DoGate() override;
  bool IsFan() const override { return isFan; }
  void SetPushPower(float power) override { PushPower = power; }
  /// Opens a key gate for good; nothing when it is open.
  void ManualOpenGate();
  /// The shooter's range test (a repeating timed call).
  void CheckPlayerRange();

  // Run-time state for tests and tools.
  bool opened() const { return Opened; }
  bool in_range() const { return inRange; }
  bool touching() const { return Touching; }
  bool shooting() const { return OnceShoot; }
  bool launched() const { return GoNow; }
  bool blowing() const { return CanPush; }
  bool pushing() const { return PushNow; }
  bool rising() const { return Up; }
  bool running() const { return Side; }
  int count() const { return Count; }

 private:
  void GoGoGo();
  void LockOnTarget();
  Sequence MoveGo();
  Sequence StartShooting();
  Sequence FanRot();
  void StepLeaves(float dt);
  void StepAim();
  void StepDrop(float dt);
  void StepPlatform(float dt);
  void Hit();
  void SetGateTriggers(bool on);
};

}  // namespace grapnel
