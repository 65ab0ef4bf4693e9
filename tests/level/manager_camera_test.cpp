// Camera follow, the touch zoom between its limits, the zoom bands with their label and its fade,
// and the fixed zooms for bosses and puzzles.
#include <gtest/gtest.h>

#include <vector>

#include "level/manager.h"
#include "level_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_text.h"

namespace grapnel::testing {
namespace {

/// Moves its object a step to the right in every per-frame step, as a pulled hero moves.
class Runner : public Component {
  GRAPNEL_COMPONENT(Runner)
 public:
  void Update() override { transform().SetPosition(transform().position() + Vec3(0.25f, 0, 0)); }
};
void Runner::Describe(ClassBuilder<Runner>&) {}

class CameraTest : public LevelTest {
 protected:
  std::string ZoomLabel() { return manager->ZoomDisplay->text; }
  float Size() { return manager->Zoomer->orthographic_size; }
  void Touch(int count, int frames) {
    engine->input.touches.assign(count, Vec2{100, 100});
    Frames(frames);
    engine->input.touches.clear();
  }
};

struct BandCase {
  float size;
  int band;
  const char* label;
  float size_after;
};

class ZoomBandTest : public CameraTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(ZoomBandTest, SizeSelectsBandAndLabel) {
  Load();
  Frames(1);
  manager->Zoomer->orthographic_size = GetParam().size;
  Frames(2);  // a clamp above the limit shows its label a frame later
  EXPECT_EQ(manager->zoom_band(), GetParam().band);
  EXPECT_EQ(ZoomLabel(), GetParam().label);
  EXPECT_FLOAT_EQ(Size(), GetParam().size_after);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZoomBandTest,
                         ::testing::Values(BandCase{2.0f, 0, "+50%", 3.5f}, BandCase{3.5f, 0, "+50%", 3.5f},
                                           BandCase{3.6f, 1, "+25%", 3.6f}, BandCase{4.5f, 1, "+25%", 4.5f},
                                           BandCase{4.6f, 2, "Defualt", 4.6f}, BandCase{5.5f, 2, "Defualt", 5.5f},
                                           BandCase{6.0f, 3, "-25%", 6.0f}, BandCase{7.0f, 4, "-50%", 7.0f},
                                           BandCase{9.0f, 4, "-50%", 7.5f}));

TEST_F(CameraTest, ThreeFingersZoomInToTheLimitAndTheLabelFades) {
  Load();
  Seconds(5);  // the level-start band change has faded out
  ASSERT_FALSE(Active("Canvas/ZoomHolder"));
  Touch(3, 40);
  EXPECT_FLOAT_EQ(Size(), 3.5f);
  EXPECT_EQ(ZoomLabel(), "+50%");
  EXPECT_EQ(manager->zoom_band(), 0);
  // The last band change came about 20 frames in (5.5 - 20 * 0.1 = 3.5), 20 frames ago.
  SceneObject* holder = Obj("Canvas/ZoomHolder");
  EXPECT_TRUE(holder->active_self());
  EXPECT_EQ(holder->GetComponent<Animator>()->current_state(), "In");
  Seconds(1.8f);
  EXPECT_EQ(holder->GetComponent<Animator>()->current_state(), "Out");
  Seconds(1.5f);
  EXPECT_TRUE(holder->active_self());
  Seconds(0.5f);
  EXPECT_FALSE(holder->active_self());
}

TEST_F(CameraTest, FourFingersZoomOutToTheLimit) {
  Load();
  Frames(1);
  Touch(4, 40);
  EXPECT_FLOAT_EQ(Size(), 7.5f);
  EXPECT_EQ(ZoomLabel(), "-50%");
  Touch(2, 10);  // two fingers do nothing
  EXPECT_FLOAT_EQ(Size(), 7.5f);
}

TEST_F(CameraTest, CrossingABandRestartsTheFadeOnlyOnAChange) {
  Load();
  Frames(1);
  manager->Zoomer->orthographic_size = 4.4f;
  Seconds(3);  // band 1 for 3 s: fading out
  SceneObject* holder = Obj("Canvas/ZoomHolder");
  ASSERT_EQ(holder->GetComponent<Animator>()->current_state(), "Out");
  manager->Zoomer->orthographic_size = 4.45f;  // same band: no restart
  Frames(2);
  EXPECT_EQ(holder->GetComponent<Animator>()->current_state(), "Out");
  manager->Zoomer->orthographic_size = 4.6f;  // over 4.5: "Defualt", restarted
  Frames(2);
  EXPECT_EQ(ZoomLabel(), "Defualt");
  EXPECT_EQ(holder->GetComponent<Animator>()->current_state(), "In");
}

TEST_F(CameraTest, ZoomOutAndPuzzleZoom) {
  Load();
  Frames(1);
  manager->zoomOut();
  EXPECT_FLOAT_EQ(Size(), 7.5f);
  EXPECT_EQ(ZoomLabel(), "-50%");
  EXPECT_EQ(manager->zoom_band(), 4);

  manager->SetCamForPuzzle(false);
  EXPECT_FLOAT_EQ(Size(), 7.5f);
  manager->SetCamForPuzzle(true);
  EXPECT_FLOAT_EQ(Size(), 5.5f);
  EXPECT_EQ(ZoomLabel(), "100%");
  Frames(1);
  EXPECT_EQ(ZoomLabel(), "Defualt");
}

TEST_F(CameraTest, FixedZoomsFindTheCameraBeforeTheLevelStart) {
  Load();
  manager->Zoomer = nullptr;
  manager->SetCamForPuzzle(true);
  ASSERT_TRUE(manager->Zoomer);
  EXPECT_EQ(&manager->Zoomer->object(), Obj("CameraFollow/Main Camera"));
}

TEST_F(CameraTest, CameraFollowsTheHeroAfterTheIntroUnlessStopped) {
  Load(R"(, "TimerInfo": false, "Timer": 0.5, "CamStand": [1, 2, -10])");
  SceneObject* camera = Obj("CameraFollow/Main Camera");
  Seconds(1.3f);
  Vec3 before = camera->transform.position();
  Hero().transform.SetPosition({5, 3, 0});
  Frames(2);
  EXPECT_TRUE(SamePosition(camera->transform.position(), before));  // not following yet

  manager->CloseScreen();
  Seconds(0.55f);
  ASSERT_TRUE(manager->following());
  Frames(1);
  EXPECT_TRUE(SamePosition(camera->transform.position(), Vec3(6, 5, -10)));

  manager->StopFollowing = true;
  Hero().transform.SetPosition({-4, 0, 0});
  Frames(2);
  EXPECT_TRUE(SamePosition(camera->transform.position(), Vec3(6, 5, -10)));
  manager->StopFollowing = false;
  Frames(1);
  EXPECT_TRUE(SamePosition(camera->transform.position(), Vec3(-3, 2, -10)));
}

TEST_F(CameraTest, CameraIsWhereTheHeroIsOnTheFrameHeMoved) {
  // The followed object runs its per-frame step after the manager's (it is created later), as
  // the hero does in the shipped levels; the camera must not trail him by a frame.
  ClassRegistry::Global().Register<Runner>();
  Load(R"(, "TimerInfo": false, "Timer": 0.5, "CamStand": [1, 2, -10], "CamFollow": "#runner")",
       R"(, {"id": "runner", "name": "Runner", "position": [0, 3], "components": [{"class": "Runner"}]})");
  SceneObject* camera = Obj("CameraFollow/Main Camera");
  SceneObject* runner = engine->scene().Find("Runner");
  Seconds(1.3f);
  manager->CloseScreen();
  Seconds(0.55f);
  ASSERT_TRUE(manager->following());
  for (int frame = 0; frame < 3; ++frame) {
    Frames(1);
    const Vec3 hero = runner->transform.position();
    EXPECT_TRUE(SamePosition(camera->transform.position(), Vec3(hero.x + 1, hero.y + 2, -10)))
        << "frame " << frame << ": camera x " << camera->transform.position().x << ", hero x " << hero.x;
  }
}

}  // namespace
}  // namespace grapnel::testing
