// DeviceInput: SDL event to Input mapping.
#include "platform/sdl/device_input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/input.h"
#include "platform/sdl/view_geometry.h"

namespace grapnel {

// Turns each SDL event into changes of the engine's Input, and returns early for events the game
// has no use for. Mouse and touch positions go through the view to become screen pixels, and both
// drive the same primary pointer. Keyboard and gamepad buttons become named key presses. State
// kept between events is limited to the fingers that are down, the one that owns the pointer, and
// the stick's held directions, so every down event needs its matching up event to let go again.
void DeviceInput::Apply(const SDL_Event& e, const ViewGeometry& view, Input& input) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      input.pointer = view.WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      input.pointer = view.WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (e.button.button == SDL_BUTTON_LEFT) {
        if (down) input.PressPrimary();
        else input.ReleasePrimary();
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        if (down) input.PressSecondary();
        else input.ReleaseSecondary();
      }
      return;
    }
    case SDL_FINGERDOWN: {
      Vec2 p = view.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
      auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
      // An id that is already down only moves, so one finger never takes two places in the list.
      if (it == fingers_.end()) fingers_.push_back({id, p});
      else it->screen = p;
      // Later fingers do not take the pointer over. When its owner lifts, fingers still down stay
      // plain touches, and the next finger to go down becomes primary.
      if (primary_finger_ < 0) {
        primary_finger_ = id;
        input.pointer = p;
        input.PressPrimary();
      }
      WriteTouches(input);
      return;
    }
    case SDL_FINGERMOTION: {
      Vec2 p = view.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
      auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      for (Finger& f : fingers_)
        if (f.id == id) f.screen = p;
      if (id == primary_finger_) input.pointer = p;
      WriteTouches(input);
      return;
    }
    case SDL_FINGERUP: {
      Vec2 p = view.NormalizedToScreen(e.tfinger.x, e.tfinger.y);
      auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
      fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }),
                     fingers_.end());
      if (id == primary_finger_) {
        primary_finger_ = -1;
        // Set before the release, so the release is seen where the finger lifted.
        input.pointer = p;
        input.ReleasePrimary();
      }
      WriteTouches(input);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) return;
      std::string name = KeyName(e.key.keysym.sym);
      if (name.empty()) return;
      if (e.type == SDL_KEYDOWN) input.PressKey(name);
      else input.ReleaseKey(name);
      return;
    }
    case SDL_TEXTINPUT:
      input.text_typed += e.text.text;
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      std::string name = PadButtonName(e.cbutton.button);
      if (name.empty()) return;
      bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      if (down) input.PressKey(name);
      else input.ReleaseKey(name);
      // B goes back, as Escape does on a keyboard.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
        if (down) input.PressKey(kBackKey);
        else input.ReleaseKey(kBackKey);
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      int* held = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? &stick_x_
                  : e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? &stick_y_
                                                               : nullptr;
      if (!held) return;
      // Pushed past kStickPress the stick is a d-pad press; it lets go below kStickRelease.
      int value = e.caxis.value;
      // The gap between the two limits stops a trembling stick from pressing again and again: from
      // rest, 20000 presses, 10000 keeps it held, and 8000 lets go. From rest, 10000 presses
      // nothing, since the held value 0 is kept.
      int now = value >= kStickPress ? 1 : value <= -kStickPress ? -1 : std::abs(value) < kStickRelease ? 0 : *held;
      if (now == *held) return;
      const bool x = held == &stick_x_;
      // SDL's stick y grows downwards.
      auto key = [x](int side) { return x ? (side > 0 ? "pad right" : "pad left") : (side > 0 ? "pad down" : "pad up"); };
      // The old side goes first, so a stick thrown straight from left to right never has both keys
      // down.
      if (*held != 0) input.ReleaseKey(key(*held));
      if (now != 0) input.PressKey(key(now));
      *held = now;
      return;
    }
    default:
      return;
  }
}

// The d-pad shares its names with the left stick in Apply, so the game handles both alike. An
// empty name makes Apply ignore the button.
std::string PadButtonName(std::uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "pad a";
    case SDL_CONTROLLER_BUTTON_B: return "pad b";
    case SDL_CONTROLLER_BUTTON_X: return "pad x";
    case SDL_CONTROLLER_BUTTON_Y: return "pad y";
    case SDL_CONTROLLER_BUTTON_START: return "pad start";
    case SDL_CONTROLLER_BUTTON_BACK: return "pad back";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "pad right";
    default: return {};
  }
}

// Rebuilds the whole list from the fingers still down, so Apply calls it after each change to
// them.
void DeviceInput::WriteTouches(Input& input) const {
  input.touches.clear();
  for (const Finger& f : fingers_) input.touches.push_back(f.screen);
}

std::string KeyName(std::int32_t key) {
  // SDL's keycodes for letters and digits are their ASCII characters, so the cast alone gives the
  // name.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return std::string(1, static_cast<char>(key));
  // F1 to F12 have consecutive codes: F3 lies 2 after F1, and 2 + 1 gives "f3".
  if (key >= SDLK_F1 && key <= SDLK_F12) return "f" + std::to_string(key - SDLK_F1 + 1);
  // Left and right modifiers share a name, as do the two enter keys, so the game cannot tell them
  // apart.
  switch (key) {
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE: return "escape";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_TAB: return "tab";
    case SDLK_DELETE: return "delete";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_HOME: return "home";
    case SDLK_END: return "end";
    case SDLK_PAGEUP: return "page up";
    case SDLK_PAGEDOWN: return "page down";
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return "shift";
    case SDLK_LCTRL:
    case SDLK_RCTRL: return "ctrl";
    case SDLK_LALT:
    case SDLK_RALT: return "alt";
    case SDLK_MINUS: return "-";
    case SDLK_EQUALS: return "=";
    case SDLK_COMMA: return ",";
    case SDLK_PERIOD: return ".";
    case SDLK_SLASH: return "/";
    default: break;
  }
  std::string name = SDL_GetKeyName(key);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes of non-ASCII key names can be.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace grapnel
