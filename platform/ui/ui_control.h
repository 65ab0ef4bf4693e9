// UiControl: the base of UI objects that answer the pointer (buttons, sliders, text fields).
#pragma once

#include "platform/component.h"

namespace grapnel {

/// UiSystem delivers pointer and script events through the hooks below; it delivers none to a
/// control whose object is inactive or whose component is disabled.
class UiControl : public Component {
 public:
  /// A control that is not interactable is passed over by the pointer and refuses script clicks.
  bool interactable = true;

  /// Active, enabled, interactable, and its canvas (if any) enabled.
  bool IsInteractive() const;

 protected:
  friend class UiSystem;
  virtual void PointerEnter() {}
  virtual void PointerExit() {}
  virtual void PointerPress() {}
  virtual void PointerRelease() {}
  /// Released over the control it was pressed on.
  virtual void PointerClick() {}
  /// The pointer position while held after a press on this control, the press frame included.
  virtual void PointerDrag(Vec2 screen_px) {}
};

}  // namespace grapnel
