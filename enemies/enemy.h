// enemy: a creature that patrols a loop of waypoints, charges the hero within a radius and is
// knocked back by the hook; with Target set, the pursuer of a survival level. Kills on contact.
#pragma once

#include <vector>

#include "game/pursuer.h"

namespace grapnel {

class Animator;
class Body;
class Player;

class enemy : public Pursuer {
  GRAPNEL_COMPONENT(enemy)
 public:
  // Fields in the order the level designer and the other components know them; the private
  // ones further down are run-time state and not scene data.

  /// Pursuer mode; false is patrol mode.
  bool Target = false;
  /// The pursuer is moving toward the hero. The hero's damage pause sets it again after a kill.
  bool TargetNow = false;
  /// Receives the bounce and knock-back impulses; a dynamic body for them to show.
  Ref<Body> rb;
  /// What the pursuer moves toward (the hero's object).
  Ref<SceneObject> play;
  /// The object moved in every mode (this object, or its parent or child).
  Ref<SceneObject> platform;
  /// Patrol waypoints, visited in order, then again from the first. A patrol needs one at least.
  std::vector<Ref<SceneObject>> Points;

 private:
  Ref<SceneObject> CurrentPoint;
  int Count = 0;

 public:
  /// World units per second.
  float Speed = 0;

 private:
  bool Once = false;
  bool SoFast = false;
  Ref<Animator> anima;
  Ref<Player> ply;

 public:
  /// Reference height: the pursuer bounces up when above it, down otherwise.
  Ref<SceneObject> SpawnPoint;
  /// Charges the hero within `radius` and can be knocked back by the hook.
  bool EnemyTargets = false;
  float radius = 0;
  /// Knock-back impulse per world unit of distance between enemy and hero.
  float pushPower = 0;

 private:
  bool stop = false;
  bool splashed = false;

 public:
  /// Pursuer: takes the hero and its own animator, and starts the rage rhythm. Patrol: heads for
  /// the first waypoint.
  void Start() override;
  /// Chase, patrol, charge, in that order.
  void Update() override;
  /// Knock-back by the hook.
  void OnTriggerEnter(Area& other) override;
  /// Kills the hero on contact; the pursuer then bounces away.
  void OnTriggerStay(Area& other) override;
  /// The charge radius as a circle around the enemy, for the level designer.
  void DescribeDebug(DebugDraw& draw) const override;

  /// The pursuer's reaction to a kill: restarts the rage rhythm, laughs and bounces for 3 s.
  /// Once per bounce; called by the contact and by the level manager's death sequence.
  void ForBoss() override;
  /// Wakes the pursuer after the opening line: enabled, in pursuer mode.
  void StartChase() override;
  /// Sets TargetNow: the chase goes on after the hero's respawn protection.
  void ResumeChase() override;
  /// Doubles the pursuer's speed for 1 s.
  void RageBoss();
  /// Ends a knock-back: the body stops and the enemy may charge again.
  void ReturnVel();

  // Run-time state for tests and tools.
  SceneObject* current_point() const { return CurrentPoint.get(); }
  int count() const { return Count; }
  bool bouncing() const { return Once; }
  bool so_fast() const { return SoFast; }
  bool charging() const { return stop; }
  bool knocked_back() const { return splashed; }

 private:
  void ReturnBoss();
  void retrunRb();
  void StepChase(float dt);
  void StepPatrol(float dt);
  void StepCharge(float dt);
};

}  // namespace grapnel
