// Input: the pointer, touches and keys as seen in the current frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace grapnel {

/// One frame's input. The front end (or the input script) writes it before the frame; game code
/// reads it. Positions are in screen pixels, origin bottom-left, like the camera's screen space.
class Input {
 public:
  struct Button {
    bool pressed = false;   // went down this frame
    bool held = false;      // down this frame
    bool released = false;  // went up this frame
  };

  Button primary;    // left mouse button, or the first touch
  Button secondary;  // right mouse button
  Vec2 pointer{};    // screen position of the pointer
  std::vector<Vec2> touches;
  /// Text typed this frame (for a focused text field).
  std::string text_typed;

  bool KeyPressed(std::string_view key) const { return Has(keys_pressed_, key); }
  bool KeyHeld(std::string_view key) const { return Has(keys_held_, key); }
  bool KeyReleased(std::string_view key) const { return Has(keys_released_, key); }
  int touch_count() const { return static_cast<int>(touches.size()); }

  // Writers (front end, input script).
  /// Clears this-frame edges; held state carries over.
  void BeginFrame();
  void PressPrimary();
  void ReleasePrimary();
  void PressSecondary();
  void ReleaseSecondary();
  /// Key names are lower-case: "space", "escape", "return", "a", "f11", "left"...
  void PressKey(std::string_view key);
  void ReleaseKey(std::string_view key);
  /// A UI control took the primary press; the game does not see it as a tap.
  void ConsumePrimaryPress() { primary.pressed = false; }

 private:
  static bool Has(const std::vector<std::string>& v, std::string_view k) {
    for (auto& s : v)
      if (s == k) return true;
    return false;
  }
  std::vector<std::string> keys_pressed_, keys_held_, keys_released_;
};

}  // namespace grapnel
