// UiControl: reachability by the pointer and scripts.
#include "platform/ui/ui_control.h"

#include "platform/ui/canvas.h"

namespace grapnel {

bool UiControl::IsInteractive() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  const Canvas* canvas = object().GetComponentInParent<Canvas>();
  return !canvas || canvas->enabled;
}

}  // namespace grapnel
