// EmptyListHint: a line that tells the player what to do while a list has no entry to choose
// (the level list of a chapter not yet started).
#pragma once

#include <vector>

#include "platform/component.h"

namespace grapnel {

class EmptyListHint : public Component {
  GRAPNEL_COMPONENT(EmptyListHint)
 public:
  /// The list's entries, shown or hidden by whoever fills the list.
  std::vector<Ref<SceneObject>> Entries;
  /// The hint shown while none of them is.
  Ref<SceneObject> Hint;

  /// Every frame: `Hint` is active exactly while no present entry is active itself.
  void Update() override;
};

}  // namespace grapnel
