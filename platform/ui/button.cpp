// Button: scene fields.
#include "platform/ui/button.h"

namespace grapnel {

// Binds scene field names to Button's members; interactable belongs to the UiControl base, so its
// pointer is cast to a Button member.
void Button::Describe(ClassBuilder<Button>& d) {
  d.Field("interactable", static_cast<bool Button::*>(&UiControl::interactable))
      .Field("onPress", &Button::on_press)
      .Field("onRelease", &Button::on_release)
      .Field("onClick", &Button::on_click)
      .Field("onPointerEnter", &Button::on_pointer_enter)
      .Field("onPointerExit", &Button::on_pointer_exit);
}

}  // namespace grapnel
