// GetNumber: one tile of the pairs puzzle, with its number and the animation of its face.
#pragma once

#include "platform/component.h"

namespace grapnel {

class Animator;

class GetNumber : public Component {
  GRAPNEL_COMPONENT(GetNumber)
 public:
  /// The tile's number; must not be 0 (a manager Number of 0 means no tile is open).
  int TheNumber = 0;
  /// The tile's face: triggers "OpenIs", "CloseIs", "Finish" and the bool "FinishedForever".
  Ref<Animator> anima;

  /// Turns the tile face up.
  void OpenIt();
  /// Turns the tile face down.
  void CloseIt();
  /// Matched for good: untagged (never picked again) and shown finished.
  void IsDone();
};

}  // namespace grapnel
