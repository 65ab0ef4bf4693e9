// HandingEnemy: an enemy hanging on a rope that drops down when the hero comes within its radius,
// hides again 1.75 s later and then rests 5 s. What harms the hero in the drop is part of its
// scene (a damage area on the enemy); this component drives the animations.
#pragma once

#include "platform/component.h"

namespace grapnel {

class Animator;
class Player;

class HandingEnemy : public Component {
  GRAPNEL_COMPONENT(HandingEnemy)
 public:
  /// The whole hanging enemy; a damage trigger destroys it.
  Ref<SceneObject> holderofAll;
  /// The rope's animations: trigger "DoRope" lets it down.
  Ref<Animator> TheRope;
  /// The enemy's animations: bool "Rope" (hanging), trigger "DoTheRope" (the drop).
  Ref<Animator> TheEnemy;
  /// The hero, taken at start.
  Ref<Player> thePlayerr;
  /// The drop comes when the hero is nearer than this (2D distance).
  float Radius = 0;

 private:
  bool shown = false;
  bool NoSearch = false;

 public:
  /// Takes the hero, sets "Rope" and watches for him every 0.2 s.
  void Start() override;
  /// The trigger distance as a circle around the enemy, for the level designer.
  void DescribeDebug(DebugDraw& draw) const override;

  /// The watch: drops when a hurtable hero is within `Radius`, unless down or resting.
  void CheckTarget();
  /// Back up after the drop, and the rest begins. Run only as its own timed call.
  void HideIt();
  /// The rest is over: the watch goes on.
  void ReturnSearch();

  // Run-time state for tests and tools.
  bool dropped() const { return shown; }
  bool resting() const { return NoSearch; }
};

}  // namespace grapnel
