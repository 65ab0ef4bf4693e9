// Device input: synthetic SDL events for mouse, touch, keys and text, as the game's Input sees them.
#include "platform/sdl/device_input.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/sdl/view_geometry.h"

namespace grapnel {
namespace {

// Feeds hand-made SDL events straight to DeviceInput, with no window or real device, and checks
// the Input it fills. Small builders zero an event and set just the fields a test needs; the
// fixture's Apply passes it on together with the view, which relates window points to drawn
// pixels. Presses and releases last one frame, so tests call BeginFrame to clear them, while held
// buttons, fingers and the pointer carry over. The order of events within a test therefore
// matters.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, so the position must be written to the member that belongs to the type.
  // Motion has no single button, and the `button` argument is ignored for it.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards, not
// as points like the mouse. The id ties later motion and lifting to the same finger.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// GoogleTest builds a new fixture for each test, so no held key or finger leaks from one test into
// the next. A test may replace `view` before it applies events.
class DeviceInputTest : public ::testing::Test {
 protected:
  // A 1280x720 window drawn at twice the pixels (high DPI): 16:9, so no bars.
  ViewGeometry view = ViewGeometry::For(1280, 720, 2560, 1440);
  DeviceInput device;
  Input input;
  void Apply(const SDL_Event& e) { device.Apply(e, view, input); }
};

// Window points double into drawn pixels and y is counted from the bottom: (100, 20) becomes x 200
// and y 1440 - 40 = 1400, and the bottom edge at y 720 becomes 0.
TEST_F(DeviceInputTest, MouseButtonsAndPointerFlipToBottomLeftPixels) {
  Apply(Mouse(SDL_MOUSEMOTION, 100, 20));
  EXPECT_EQ(input.pointer, (Vec2{200, 1440 - 40}));
  // No motion event comes first: the press itself must carry the pointer to its place, or a click
  // would land at the old position.
  Apply(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
  EXPECT_TRUE(input.primary.pressed && input.primary.held);
  EXPECT_EQ(input.pointer, (Vec2{1280, 720}));
  Apply(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(input.secondary.pressed);
  input.BeginFrame();
  Apply(Mouse(SDL_MOUSEBUTTONUP, 0, 720));
  EXPECT_TRUE(input.primary.released && !input.primary.held);
  EXPECT_EQ(input.pointer, (Vec2{0, 0}));
  EXPECT_TRUE(input.secondary.held);  // the right button is still down
  Apply(Mouse(SDL_MOUSEBUTTONUP, 0, 720, SDL_BUTTON_RIGHT));
  EXPECT_TRUE(input.secondary.released);
}

// SDL can also report a touch as mouse events marked SDL_TOUCH_MOUSEID. The finger events already
// cover that touch, so taking both would count it twice.
TEST_F(DeviceInputTest, MouseEventsMadeUpFromTouchAreIgnored) {
  Apply(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Apply(Mouse(SDL_MOUSEMOTION, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(input.primary.held);
  EXPECT_EQ(input.pointer, (Vec2{0, 0}));
}

// The primary pointer belongs to one finger by its id, and keeps it until that finger lifts.
// Further fingers only add to the touch list.
TEST_F(DeviceInputTest, FirstFingerIsThePrimaryPointerAndAllFingersAreTouches) {
  Apply(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
  EXPECT_TRUE(input.primary.pressed);
  EXPECT_EQ(input.pointer, (Vec2{640, 720}));
  Apply(Finger(SDL_FINGERDOWN, 9, 1.0f, 0.0f));
  ASSERT_EQ(input.touch_count(), 2);
  EXPECT_EQ(input.touches[1], (Vec2{2560, 1440}));
  EXPECT_EQ(input.pointer, (Vec2{640, 720}));  // the second finger does not move the pointer
  Apply(Finger(SDL_FINGERMOTION, 9, 0.5f, 0.5f));
  EXPECT_EQ(input.touches[1], (Vec2{1280, 720}));
  EXPECT_EQ(input.pointer, (Vec2{640, 720}));
  Apply(Finger(SDL_FINGERMOTION, 7, 0.0f, 1.0f));
  EXPECT_EQ(input.pointer, (Vec2{0, 0}));
  input.BeginFrame();
  Apply(Finger(SDL_FINGERUP, 7, 0.0f, 1.0f));
  EXPECT_TRUE(input.primary.released);
  // Lifting finger 7 closes the gap, so finger 9 moves from index 1 to index 0. An index in
  // `touches` does not identify a finger from one event to the next.
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.touches[0], (Vec2{1280, 720}));
  // The remaining finger does not take over the primary pointer; a new one does.
  Apply(Finger(SDL_FINGERMOTION, 9, 0.75f, 0.5f));
  EXPECT_EQ(input.pointer, (Vec2{0, 0}));
  Apply(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.25f));
  EXPECT_TRUE(input.primary.held);
  // A quarter of the way down is three quarters of the way up: 0.75 * 1440 = 1080.
  EXPECT_EQ(input.pointer, (Vec2{1280, 1080}));
  Apply(Finger(SDL_FINGERUP, 9, 0, 0));
  Apply(Finger(SDL_FINGERUP, 11, 0, 0));
  EXPECT_EQ(input.touch_count(), 0);
  EXPECT_EQ(device.fingers_down(), 0);
}

// Different keys may share a name: Return and keypad Enter are both "return", and one side's Shift
// or Ctrl gets the plain name. Each case ends with the key up, so the second "return" starts from
// a released key.
TEST_F(DeviceInputTest, KeysGetLowerCaseNamesAndRepeatsAreIgnored) {
  struct Case {
    SDL_Keycode sym;
    const char* name;
  } cases[] = {{SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"}, {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"},
               {SDLK_BACKSPACE, "backspace"}, {SDLK_LEFT, "left"}, {SDLK_RIGHT, "right"}, {SDLK_UP, "up"},
               {SDLK_DOWN, "down"}, {SDLK_a, "a"}, {SDLK_h, "h"}, {SDLK_z, "z"}, {SDLK_0, "0"}, {SDLK_9, "9"},
               {SDLK_F1, "f1"}, {SDLK_F11, "f11"}, {SDLK_LSHIFT, "shift"}, {SDLK_RCTRL, "ctrl"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeyName(c.sym), c.name);
    input.BeginFrame();
    Apply(Key(SDL_KEYDOWN, c.sym));
    EXPECT_TRUE(input.KeyPressed(c.name));
    input.BeginFrame();
    // The frame has just been cleared, so a press seen now could only come from this repeat. The
    // key must still count as held.
    Apply(Key(SDL_KEYDOWN, c.sym, true));
    EXPECT_FALSE(input.KeyPressed(c.name));
    EXPECT_TRUE(input.KeyHeld(c.name));
    Apply(Key(SDL_KEYUP, c.sym));
    EXPECT_TRUE(input.KeyReleased(c.name));
    EXPECT_FALSE(input.KeyHeld(c.name));
  }
}

TEST_F(DeviceInputTest, TypedTextIsAppendedForTheFrame) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "h\xC3\xA9");
  Apply(e);
  std::strcpy(e.text.text, "!");
  Apply(e);
  // Both events join in one frame, in order, and the two UTF-8 bytes of the accented letter stay
  // together.
  EXPECT_EQ(input.text_typed, "h\xC3\xA9!");
  input.BeginFrame();
  EXPECT_EQ(input.text_typed, "");
}

TEST_F(DeviceInputTest, PointsOnTheBarsFallOutsideTheScreen) {
  // A 4:3 window: bars above and below the 16:9 view.
  view = ViewGeometry::For(800, 600, 800, 600);
  // At 800 wide, a 16:9 view is 450 high, which leaves 150, or 75 for each bar. The pointer is
  // counted from the view's bottom left corner: window y 10 gives 600 - 75 - 10 = 515, above the
  // view, and y 300 gives 225, its middle.
  ASSERT_EQ(view.viewport, (PixelRect{0, 75, 800, 450}));
  Apply(Mouse(SDL_MOUSEMOTION, 400, 10));
  EXPECT_GT(input.pointer.y, 450);
  Apply(Mouse(SDL_MOUSEMOTION, 400, 300));
  EXPECT_EQ(input.pointer, (Vec2{400, 225}));
}

SDL_Event PadButton(Uint32 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.button = button;
  return e;
}

SDL_Event PadAxis(Uint8 axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = axis;
  e.caxis.value = value;
  return e;
}

// One button drives two key names, and both must be released with it, or "escape" would stay held
// after B is let go. Lifting B leaves A held.
TEST_F(DeviceInputTest, GamepadButtonsAreKeysAndBIsAlsoEscape) {
  Apply(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
  Apply(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  EXPECT_TRUE(input.KeyPressed("pad a"));
  EXPECT_TRUE(input.KeyPressed("pad left"));
  Apply(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
  EXPECT_TRUE(input.KeyPressed("pad b"));
  EXPECT_TRUE(input.KeyPressed("escape"));
  input.BeginFrame();
  Apply(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
  EXPECT_TRUE(input.KeyReleased("escape"));
  EXPECT_TRUE(input.KeyHeld("pad a"));
}

// Letting go takes a smaller value than pushing: 12000 does not start a press, yet keeps one that
// 20000 began, so a stick trembling near the limit gives no burst of presses. The result depends
// on the steps before, so their order matters.
TEST_F(DeviceInputTest, StickPushedPastHalfWayIsADirectionPress) {
  struct Step {
    Uint8 axis;
    Sint16 value;
    const char* pressed;   // null: none this step
    const char* released;  // null: none this step
  } steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, nullptr, nullptr},        // not far enough
      {SDL_CONTROLLER_AXIS_LEFTX, 20000, "pad right", nullptr},    // pushed
      {SDL_CONTROLLER_AXIS_LEFTX, 30000, nullptr, nullptr},        // still held: no new press
      {SDL_CONTROLLER_AXIS_LEFTX, 12000, nullptr, nullptr},        // easing back, still held
      {SDL_CONTROLLER_AXIS_LEFTX, -20000, "pad left", "pad right"},  // flicked over
      {SDL_CONTROLLER_AXIS_LEFTX, 0, nullptr, "pad left"},         // back in the middle
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, "pad up", nullptr},      // SDL's y grows downwards
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, nullptr, nullptr},       // the right stick moves nothing
  };
  for (const Step& step : steps) {
    input.BeginFrame();
    Apply(PadAxis(step.axis, step.value));
    for (const char* key : {"pad left", "pad right", "pad up", "pad down"}) {
      // A null expectation gives false before strcmp can see it. All four directions are checked
      // at each step, so a stray press of another one fails too.
      EXPECT_EQ(input.KeyPressed(key), step.pressed && std::strcmp(step.pressed, key) == 0) << key << " at " << step.value;
      EXPECT_EQ(input.KeyReleased(key), step.released && std::strcmp(step.released, key) == 0)
          << key << " at " << step.value;
    }
  }
}

}  // namespace
}  // namespace grapnel
