// Activator: lets a control show or hide any object (the menu's forward moves and panel closes,
// the mark on the chosen friend).
#pragma once

#include "platform/component.h"

namespace grapnel {

class Activator : public Component {
  GRAPNEL_COMPONENT(Activator)
 public:
  /// Activates `target`; nothing when it is absent.
  void Activate(SceneObject* target);
  /// Deactivates `target`; nothing when it is absent.
  void Deactivate(SceneObject* target);
  /// Activates `target` and deactivates every other object of its name below this one, so one
  /// binding moves a mark among many ("Selected" on the chosen friend's button).
  void ShowOnly(SceneObject* target);
};

}  // namespace grapnel
