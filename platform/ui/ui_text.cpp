// UiText: scene fields.
#include "platform/ui/ui_text.h"

namespace grapnel {

// Registers the label's fields by name for ClassBuilder; the member default "left" is among
// alignment's three choices.
void UiText::Describe(ClassBuilder<UiText>& d) {
  d.Field("text", &UiText::text)
      .Field("fontSize", &UiText::font_size)
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Choices({"left", "center", "right"});
}

}  // namespace grapnel
