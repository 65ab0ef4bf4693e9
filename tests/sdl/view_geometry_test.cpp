// View geometry: letterboxing any window to 16:9, and a window point through the bars to the world.
#include "platform/sdl/view_geometry.h"

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/scene.h"
#include "tests/platform/test_scene.h"

namespace grapnel {
namespace {

TEST(ViewGeometryTest, LetterboxKeepsSixteenByNineCentred) {
  struct Case {
    int w, h;
    PixelRect expected;
  } cases[] = {
      {1280, 720, {0, 0, 1280, 720}},     // exact
      {1920, 1080, {0, 0, 1920, 1080}},   // exact, larger
      {1600, 720, {160, 0, 1280, 720}},   // wide: bars left and right
      {1280, 1024, {0, 152, 1280, 720}},  // tall: bars above and below
      {1281, 720, {0, 0, 1280, 720}},     // a pixel too wide: the odd pixel goes right
      {100, 1, {49, 0, 2, 1}},            // tiny
      {0, 720, {0, 0, 0, 0}},             // empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(LetterboxViewport(c.w, c.h), c.expected);
  }
}

TEST(ViewGeometryTest, WindowPointThroughTheBarsToTheWorld) {
  auto engine = testing::MakeEngine();
  SceneObject* cam_object = engine->scene().CreateObject("Main Camera");
  cam_object->tag = "MainCamera";
  cam_object->transform.SetPosition({10, 2, -10});
  Camera* camera = cam_object->AddComponent<Camera>();
  camera->orthographic_size = 5;
  engine->scene().Begin("T");

  // A 1600x900 window drawn at 1x inside a wider 2000x900 one: 200 px bars left and right.
  ViewGeometry view = ViewGeometry::For(2000, 900, 2000, 900);
  ASSERT_EQ(view.viewport, (PixelRect{200, 0, 1600, 900}));
  // The front end reports the view, not the window, as the screen.
  engine->app.screen = {view.viewport.w, view.viewport.h, false};
  struct Case {
    float wx, wy;
    Vec3 world;
  } cases[] = {
      {1000, 450, {10, 2, 0}},                  // centre of the window is the camera
      {200, 900, {10 - 5 * 16.0f / 9, -3, 0}},  // bottom-left of the view
      {1800, 0, {10 + 5 * 16.0f / 9, 7, 0}},    // top-right of the view
  };
  for (const Case& c : cases) {
    Vec3 w = camera->ScreenToWorld(view.WindowToScreen(c.wx, c.wy));
    EXPECT_NEAR(w.x, c.world.x, 1e-4);
    EXPECT_NEAR(w.y, c.world.y, 1e-4);
  }
  // A point on the left bar lies left of the view.
  EXPECT_LT(camera->ScreenToWorld(view.WindowToScreen(100, 450)).x, 10 - 5 * 16.0f / 9);
}

}  // namespace
}  // namespace grapnel
