// Spikes: a spike or spike projectile that kills the hero on touch. It may travel, home in on
// the hero, break on contact, be broken by the hook, burn out after a time, or pass the hook's
// hits on to the chapter 3 boss.
#pragma once

#include <vector>

#include "platform/component.h"

namespace grapnel {

class Player;

class Spikes : public Component {
  GRAPNEL_COMPONENT(Spikes)
 public:
  /// When not 0, the spike's own object burns out this many seconds after start.
  float TimeToDestroy = 0;
  /// A moving hook's hit on this spike damages the chapter 3 boss `man`.
  bool forBoss = false;
  /// The chapter 3 boss's object (the one carrying its component).
  Ref<SceneObject> man;
  /// Travels along its Parent's own right axis.
  bool MoveIt = false;
  /// Homes in on the hero; without a hero in the scene it stands still.
  bool TargetPlayer = false;
  /// Breaks on any contact (and a damage trigger destroys it).
  bool DestroyIfTouched = false;
  /// The hook breaks it.
  bool DestroyByHook = false;
  /// Carries lights (`LightsToEnd`) that the low and medium quality settings switch off.
  bool HaveLight = false;
  /// World units per second, for travelling and homing.
  float Speed = 0;
  /// What moves and is destroyed; when empty, the spike's own object.
  Ref<SceneObject> Parent;
  /// Optional: spawned where the spike breaks or burns out.
  Ref<SceneObject> destroyEffect;
  /// The hero, taken at start by a homing spike.
  Ref<Player> plyy;
  /// The lights.
  std::vector<Ref<SceneObject>> LightsToEnd;

  /// The burn-out, the hero, the Parent and the lights, in that order.
  void Start() override;
  /// Travel and homing (both apply when both are set).
  void Update() override;
  /// Breaks, kills, is broken by the hook, and passes hook hits to the boss.
  void OnTriggerEnter(Area& other) override;
  /// A particle of the spike's own effect that hits the hero kills him (his own guards apply).
  void OnParticleHit(SceneObject& other) override;

  /// Spawns `destroyEffect` (when set) at the spike as it burns out. Run only as its own timed call.
  void OnDestroyed();

  /// Broken (by a contact or the hook): Parent is on its way out.
  bool broken() const { return broken_; }

 private:
  /// Spawns `destroyEffect` (when set) at Parent and destroys Parent, once.
  void Break();

  bool broken_ = false;
};

}  // namespace grapnel
