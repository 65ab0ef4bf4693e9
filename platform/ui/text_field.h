// TextField: a UI control holding a line of text that the player types into while it has focus.
#pragma once

#include <string>

#include "platform/event.h"
#include "platform/ref.h"
#include "platform/ui/ui_control.h"

namespace grapnel {

class UiText;

/// A press on the field focuses it; "return" or a press anywhere else ends the focus. While focused,
/// UiSystem feeds it Input::text_typed and the "backspace" key each frame. The end of the focus is
/// the end of an edit: an entry that takes only finished values (a number with a range) listens
/// to onEndEdit rather than to every keystroke.
class TextField : public UiControl {
  GRAPNEL_COMPONENT(TextField)
 public:
  std::string text;
  /// Fired with the new text (a string argument).
  Event on_text_changed;
  /// Fired with the text when the focus ends (a string argument).
  Event on_end_edit;
  /// Optional: shows the field's text.
  Ref<UiText> text_display;

  bool focused() const { return focused_; }
  /// Replaces the text; fires onTextChanged only when it changes.
  void SetText(std::string new_text);

  void Awake() override { UpdateDisplay(); }

 private:
  friend class UiSystem;
  void UpdateDisplay();
  bool focused_ = false;
};

/// Removes the last UTF-8 encoded character (all of its bytes) from `s`; nothing when empty.
void EraseLastCharacter(std::string& s);

}  // namespace grapnel
