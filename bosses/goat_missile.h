// GoatMissile: the harmful part of the goat boss's swords, fireballs and arrows. It flies along its
// own right axis, kills the hero on touch (under the shared hazard rules), breaks on him and on
// the level's walls, and ends after its lifetime. A missile the boss keeps in a pool goes back
// there at its end instead of being destroyed, so a long fight makes no new objects.
#pragma once

#include "platform/component.h"

namespace grapnel {

class GoatMissile : public Component {
  GRAPNEL_COMPONENT(GoatMissile)
 public:
  /// World units per second along the object's right axis.
  float FlySpeed = 0;
  /// Above 0: the missile ends this many seconds after it appears.
  float LifeTime = 0;
  /// The missile ends when it strikes the hero or touches a wall (a solid static area).
  bool BreakOnHit = false;

  /// Each appearance starts a fresh life.
  void OnEnable() override;
  /// The flight, the lifetime, and an end decided in a contact.
  void Update() override;
  /// The first touch kills, as does every step the hero stays in it.
  void OnTriggerEnter(Area& other) override;
  void OnTriggerStay(Area& other) override;

  /// Ends the missile now: back to its pool (inactive), or destroyed when it has none.
  void End();
  /// The inactive object the missile goes back below at its end; none: it is destroyed.
  void SetPool(SceneObject* pool);

 private:
  void Strike(Area& other);

  Ref<SceneObject> pool_;
  float age_ = 0;
  /// Ended by a contact: it goes at the next per-frame step, outside the physics callbacks.
  bool ending_ = false;
};

}  // namespace grapnel
