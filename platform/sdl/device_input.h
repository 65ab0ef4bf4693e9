// DeviceInput: SDL's mouse, touch, keyboard and text events written into the engine's Input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

union SDL_Event;

namespace grapnel {

class Input;
struct ViewGeometry;

/// Maps SDL events to Input calls. It keeps only the fingers that are down, so it can be fed
/// synthetic events in tests; it calls nothing in SDL but the key-name lookup.
///  - Left mouse button: primary; right: secondary; the pointer follows the mouse.
///  - The first finger down is also the primary pointer until it lifts; every finger down is in
///    Input::touches in the order it touched.
///  - Keys: PressKey / ReleaseKey with lower-case names (KeyName); key repeats are ignored.
///  - Typed text is appended to Input::text_typed.
///  - A gamepad (SDL_GameController): its buttons are keys named by PadButtonName; B also presses
///    "escape" (back); the left stick pushed past half way presses "pad left"/"right"/"up"/"down"
///    as the d-pad does, and lets go when it comes back near the middle.
/// Mouse events that SDL makes up from touches are ignored (the touch itself is used).
class DeviceInput {
 public:
  /// Applies one event; `view` maps window points to game screen pixels.
  void Apply(const SDL_Event& event, const ViewGeometry& view, Input& input);
  int fingers_down() const { return static_cast<int>(fingers_.size()); }

 private:
  /// Stick positions as a press: past kStickPress of its travel, released below kStickRelease.
  static constexpr int kStickPress = 16384;
  static constexpr int kStickRelease = 8192;
  static constexpr const char* kBackKey = "escape";
  struct Finger {
    std::int64_t id;
    Vec2 screen;
  };
  void WriteTouches(Input& input) const;

  std::vector<Finger> fingers_;
  /// The finger that holds the primary pointer, or -1.
  std::int64_t primary_finger_ = -1;
  /// The left stick's held direction on each axis: -1, 0 or +1.
  int stick_x_ = 0;
  int stick_y_ = 0;
};

/// The game's key name for a gamepad button: "pad a", "pad b", "pad x", "pad y", "pad start",
/// "pad back", "pad up", "pad down", "pad left", "pad right"; empty for the others.
std::string PadButtonName(std::uint8_t sdl_button);

/// The game's name for an SDL keycode: "a".."z", "0".."9", "space", "escape", "return",
/// "backspace", "tab", "left", "right", "up", "down", "f1".."f12", "shift", "ctrl", "alt"...; other
/// keys get SDL's own name in lower case. Empty for an unknown key.
std::string KeyName(std::int32_t sdl_keycode);

}  // namespace grapnel
