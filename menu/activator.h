// Activator: lets a control show or hide any object (the menu's forward moves and panel closes).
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
};

}  // namespace grapnel
