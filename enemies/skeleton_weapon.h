// SkeletonWeapon: the harmful part of a skeleton template, its sword or one of its arrows. It
// kills the hero on touch (under the shared hazard rules); an arrow also flies along its own
// right axis, breaks on the hero and on the level's walls, and is gone after its lifetime.
#pragma once

#include "platform/component.h"

namespace grapnel {

class SkeletonWeapon : public Component {
  GRAPNEL_COMPONENT(SkeletonWeapon)
 public:
  /// World units per second along the object's right axis; 0 for a sword, which stays put.
  float FlySpeed = 0;
  /// Above 0: the object is destroyed this many seconds after it starts.
  float LifeTime = 0;
  /// The object is destroyed when it strikes the hero or touches a wall (a solid static area).
  bool BreakOnHit = false;

  void Start() override;
  void Update() override;
  /// The first touch kills, as does every step the hero stays in it.
  void OnTriggerEnter(Area& other) override;
  void OnTriggerStay(Area& other) override;

 private:
  void Strike(Area& other);
};

}  // namespace grapnel
