// WallGates: a gate in a wall that shifts the hero sideways to a fixed x when he touches it, or,
// in its other mode, a spot that drips water drops at a fixed interval.
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;

class WallGates : public Component {
  GRAPNEL_COMPONENT(WallGates)
 public:
  /// The x the hero is shifted to. Without it the gate does nothing.
  Ref<SceneObject> TelePoint;
  /// This object only drips water; it does not shift the hero.
  bool WaterDrop = false;
  /// The water drop template; each clone is destroyed 3 s after it appears.
  Ref<SceneObject> Drop;
  /// Where drops appear (its position and rotation).
  Ref<SceneObject> DropPoint;
  /// Played at a shift.
  Ref<AudioSource> TeleportSound;

  /// Level start: a dripping gate starts "DropWaters", first after 3.1 s, then every 3.1 s.
  void Start() override;
  /// The hero touching a shifting gate goes to TelePoint's x at his own height, and his hook ends.
  void OnTriggerEnter(Area& other) override;
  /// Timed call: one drop at DropPoint; skipped without a Drop or a DropPoint.
  void DropWaters();
};

}  // namespace grapnel
