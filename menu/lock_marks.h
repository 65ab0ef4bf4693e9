// LockMarks: a lock picture on every chapter card that cannot be chosen yet, gone once it can.
#pragma once

#include <vector>

#include "platform/component.h"

namespace grapnel {

class Button;

class LockMarks : public Component {
  GRAPNEL_COMPONENT(LockMarks)
 public:
  /// The cards' buttons and, at the same index, each card's lock picture.
  std::vector<Ref<Button>> Cards;
  std::vector<Ref<SceneObject>> Locks;

  /// Every frame: each lock is shown exactly while its card's button is not interactable, so it
  /// follows the menu start, an unlock from the settings and any later change of the slots.
  void Update() override;
};

}  // namespace grapnel
