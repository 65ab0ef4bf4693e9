// TextField: text changes and UTF-8 aware erasing.
#include "platform/ui/text_field.h"

#include "platform/ui/ui_text.h"

namespace grapnel {

void TextField::Describe(ClassBuilder<TextField>& d) {
  // An inherited member's address has type bool UiControl::*; the cast makes it a TextField member
  // pointer.
  d.Field("interactable", static_cast<bool TextField::*>(&UiControl::interactable))
      .Field("text", &TextField::text)
      .Field("onTextChanged", &TextField::on_text_changed)
      .Field("onEndEdit", &TextField::on_end_edit)
      .Field("textDisplay", &TextField::text_display);
  GRAPNEL_OPERATIONS(d, SetText);
}

void TextField::SetText(std::string new_text) {
  if (new_text == text) return;
  text = std::move(new_text);
  // The display is refreshed before the event fires, so listeners find the field and its label in
  // step.
  UpdateDisplay();
  on_text_changed.Fire(Argument(text));
}

void TextField::UpdateDisplay() {
  if (UiText* display = text_display.get()) display->text = text;
}

void EraseLastCharacter(std::string& s) {
  // UTF-8 continuation bytes are 10xxxxxx. For "é" (C3 A9), A9 & C0 gives 80, so the loop drops A9
  // and the last line drops the lead byte C3.
  constexpr unsigned char kContinuationMask = 0xC0, kContinuationBits = 0x80;
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & kContinuationMask) == kContinuationBits) s.pop_back();
  if (!s.empty()) s.pop_back();
}

}  // namespace grapnel
