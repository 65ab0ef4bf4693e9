// Holding the game behind a screen, and the press feedback of controls.
#include <gtest/gtest.h>

#include "game/game_hold.h"
#include "game/press_feedback.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {
namespace {

TEST(GameHold, AScreenHoldsTheGameAndClosingItResumes) {
  Engine engine(EngineOptions{});
  SceneObject* screen = engine.scene().CreateObject("Pause");
  screen->SetActive(false);

  HoldGame(engine, screen);
  EXPECT_TRUE(screen->active_self());
  EXPECT_EQ(engine.time.scale(), kHeldTimeScale);
  ResumeGame(engine, screen);
  EXPECT_FALSE(screen->active_self());
  EXPECT_EQ(engine.time.scale(), kPlayTimeScale);

  HoldGame(engine, nullptr);  // a level without the screen still holds and resumes
  EXPECT_EQ(engine.time.scale(), kHeldTimeScale);
  ResumeGame(engine);
  EXPECT_EQ(engine.time.scale(), kPlayTimeScale);
}

TEST(PressFeedback, AHeldControlShrinksOnEveryAxisAndReleasingRestoresIt) {
  Engine engine(EngineOptions{});
  SceneObject* control = engine.scene().CreateObject("Play");
  control->transform.SetLocalScale({2, 1, 0.5f});
  PressControl(control);
  EXPECT_NEAR(control->transform.local_scale().x, 2 / 1.1f, 1e-6f);
  EXPECT_NEAR(control->transform.local_scale().z, 0.5f / 1.1f, 1e-6f);
  ReleaseControl(control);
  EXPECT_NEAR(control->transform.local_scale().x, 2, 1e-5f);
  EXPECT_NEAR(control->transform.local_scale().y, 1, 1e-5f);
  PressControl(nullptr);  // a binding without a target does nothing
  ReleaseControl(nullptr);
}

}  // namespace
}  // namespace grapnel
