// The menu without a pointer: arrows or a gamepad move a marked focus over the controls that can
// be reached, A (or Return) presses, left and right move a slider, B goes back.
#include <gtest/gtest.h>

#include <string>

#include "game/store_keys.h"
#include "menu_fixture.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_control.h"

namespace grapnel::testing {
namespace {

class MenuFocusTest : public MenuTest {
 protected:
  std::string Focused() {
    UiControl* control = engine->ui().focus().focused();
    return control ? control->object().Path() : std::string("(none)");
  }
};

TEST_F(MenuFocusTest, PadDrivesTheTitleFaceAndTheSettings) {
  Load();
  Seconds(kPopInDone);
  EXPECT_EQ(Focused(), "(none)") << "no focus before a direction is pressed";
  EXPECT_EQ(engine->ui().focus().ring(), nullptr);

  Tap("pad down");
  EXPECT_EQ(Focused(), "Canvas/MainFace/Items/Play");
  SceneObject* ring = engine->ui().focus().ring();
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->active_in_hierarchy());
  EXPECT_EQ(ring->transform.parent(), Obj("Canvas/MainFace/Items/Play")) << "the ring marks the focused control";

  Tap("pad down");
  EXPECT_EQ(Focused(), "Canvas/MainFace/Items/Settings");
  Tap("pad up");
  Tap("down");  // the keyboard's arrows take the same path
  EXPECT_EQ(Focused(), "Canvas/MainFace/Items/Settings");
  Tap("pad a");
  EXPECT_TRUE(Active("Canvas/OptionsScreen"));

  // Behind the panel nothing can be reached: the next direction starts on the panel.
  Tap("pad down");
  EXPECT_EQ(Focused(), "Canvas/OptionsScreen/Panel/Sound");
  Tap("pad left");
  EXPECT_FLOAT_EQ(Obj("Canvas/OptionsScreen/Panel/Sound")->GetComponent<Slider>()->value, -5);
  EXPECT_FLOAT_EQ(store().GetFloat(kVolumeKey), -5);
  Tap("pad down");
  EXPECT_EQ(Focused(), "Canvas/OptionsScreen/Panel/Music");
  Tap("pad down");
  Tap("pad down");
  Tap("pad down");
  EXPECT_EQ(Focused(), "Canvas/OptionsScreen/Panel/FrameRate");
  Tap("pad down");
  EXPECT_EQ(Focused(), "Canvas/OptionsScreen/Panel/Shake");
  Tap("pad a");
  EXPECT_EQ(store().GetInt(kCameraShakeOffKey), 1);

  // B is back (the front end presses Escape with it): the panel closes.
  Tap("escape");
  EXPECT_FALSE(Active("Canvas/OptionsScreen"));
  EXPECT_EQ(Focused(), "(none)") << "the hidden control lost the focus";
}

TEST_F(MenuFocusTest, ReturnOnTheFrameRateEntryEditsItAndReturnEndsTheEdit) {
  Load();
  Click("Canvas/MainFace/Items/Settings");
  for (int i = 0; i < 5; ++i) Tap("down");  // Sound, Music, a resolution, a quality, the entry
  ASSERT_EQ(Focused(), "Canvas/OptionsScreen/Panel/FrameRate");
  Tap("return");
  ASSERT_NE(engine->ui().focused(), nullptr) << "the entry takes the keyboard";
  Tap("backspace");
  Tap("backspace");
  engine->input.BeginFrame();
  engine->input.text_typed = "45";
  engine->Frame(kMenuFrame);
  Tap("return");
  EXPECT_EQ(engine->ui().focused(), nullptr);
  EXPECT_EQ(engine->app.target_frame_rate, 45);
  EXPECT_EQ(store().GetInt(kFrameRateKey), 45);
}

}  // namespace
}  // namespace grapnel::testing
