// Input: edge and held bookkeeping for buttons and keys.
#include "platform/input.h"

#include <algorithm>

namespace grapnel {

// Runs before the frame's writers, or it would wipe their edges; pointer and touches keep their
// last values.
void Input::BeginFrame() {
  primary.pressed = primary.released = false;
  secondary.pressed = secondary.released = false;
  keys_pressed_.clear();
  text_typed.clear();
  keys_released_.clear();
}

void Input::PressPrimary() {
  // Tests held before setting it, so a repeated press while down makes no second edge.
  if (!primary.held) primary.pressed = true;
  primary.held = true;
}
void Input::ReleasePrimary() {
  // A press and release within one frame leaves both edges set and held false.
  if (primary.held) primary.released = true;
  primary.held = false;
}
void Input::PressSecondary() {
  if (!secondary.held) secondary.pressed = true;
  secondary.held = true;
}
void Input::ReleaseSecondary() {
  if (secondary.held) secondary.released = true;
  secondary.held = false;
}

void Input::PressKey(std::string_view key) {
  // Keeps each name in keys_held_ at most once, so ReleaseKey need erase only one entry.
  if (!KeyHeld(key)) {
    keys_pressed_.emplace_back(key);
    keys_held_.emplace_back(key);
  }
}
void Input::ReleaseKey(std::string_view key) {
  auto it = std::find(keys_held_.begin(), keys_held_.end(), key);
  if (it == keys_held_.end()) return;
  keys_held_.erase(it);
  keys_released_.emplace_back(key);
}

}  // namespace grapnel
