// Button: a UI control that runs its bound operations on press, release, click, enter and exit.
#pragma once

#include "platform/event.h"
#include "platform/ui/ui_control.h"

namespace grapnel {

class Button : public UiControl {
  GRAPNEL_COMPONENT(Button)
 public:
  Event on_press;
  Event on_release;
  /// Released over the button it was pressed on.
  Event on_click;
  Event on_pointer_enter;
  Event on_pointer_exit;

 protected:
  void PointerEnter() override { on_pointer_enter.Fire(); }
  void PointerExit() override { on_pointer_exit.Fire(); }
  void PointerPress() override { on_press.Fire(); }
  void PointerRelease() override { on_release.Fire(); }
  void PointerClick() override { on_click.Fire(); }
};

}  // namespace grapnel
