// The trap shake: the impact sound only when the trap is on screen, the shake of the camera
// holder and its settings switch, and a second shake giving way to a running one.
#include <gtest/gtest.h>

#include <cmath>

#include "level/animation_checker.h"
#include "level_fixture.h"
#include "game/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/store.h"

namespace grapnel::testing {
namespace {

class TrapShakeTest : public LevelTest {
 protected:
  /// A trap at (x, 0); the camera looks at the origin with an orthographic size of 5.5.
  void LoadTrap(float x, const std::string& checker_fields = "") {
    Load("", R"(, {"id": "trap", "name": "Trap", "position": [)" + std::to_string(x) + R"(, 0],
       "components": [{"class": "SpriteRenderer", "picture": "hero"},
                      {"class": "AudioSource", "clip": "trap"},
                      {"class": "AnimationChecker", "sprite": "#trap", "impactSound": "#trap")" +
                     checker_fields + "}]}");
    trap = engine->scene().Find("Trap");
    checker = trap->GetComponent<AnimationChecker>();
    holder = Obj("CameraFollow");
    Frames(1);
  }
  bool SoundPlaying() { return trap->GetComponent<AudioSource>()->IsPlaying(); }
  /// Largest distance of the holder from its rest place over `frames` frames.
  float LargestOffset(int frames) {
    float largest = 0;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      Vec3 p = holder->transform.local_position();
      largest = std::max(largest, std::hypot(p.x, p.y));
      EXPECT_EQ(p.z, -10);
    }
    return largest;
  }

  SceneObject* trap = nullptr;
  AnimationChecker* checker = nullptr;
  SceneObject* holder = nullptr;
};

TEST_F(TrapShakeTest, VisibleTrapPlaysItsSoundAndShakesTheHolder) {
  LoadTrap(1);
  ASSERT_EQ(checker->Shaker.get(), holder);
  ASSERT_TRUE(checker->visible_last_frame());
  checker->ShakeScreen();
  EXPECT_TRUE(SoundPlaying());
  float largest = LargestOffset(10);
  EXPECT_GT(largest, 0.01f);
  EXPECT_LE(largest, checker->ShakePower * std::sqrt(2.0f) + 1e-5f);
  // After the shake's duration the holder stays where the last step left it.
  Seconds(0.5f);
  Vec3 rest = holder->transform.local_position();
  Frames(5);
  EXPECT_TRUE(SamePosition(holder->transform.local_position(), rest));
}

TEST_F(TrapShakeTest, SwitchedOffInTheSettingsOnlyTheSoundPlays) {
  engine->store().SetInt(kCameraShakeOffKey, 1);
  LoadTrap(1);
  checker->ShakeScreen();
  EXPECT_TRUE(SoundPlaying());
  EXPECT_EQ(LargestOffset(10), 0);
}

TEST_F(TrapShakeTest, OffScreenTrapStaysSilent) {
  LoadTrap(40);
  EXPECT_FALSE(checker->visible_last_frame());
  checker->ShakeScreen();
  EXPECT_FALSE(SoundPlaying());
  EXPECT_EQ(LargestOffset(10), 0);
}

TEST_F(TrapShakeTest, OneImpactPerVisibleFrame) {
  LoadTrap(1, R"(, "ShakePower": 0)");
  checker->ShakeScreen();
  trap->GetComponent<AudioSource>()->Stop();
  checker->ShakeScreen();  // same frame: the visibility was used up
  EXPECT_FALSE(SoundPlaying());
  Frames(1);
  checker->ShakeScreen();
  EXPECT_TRUE(SoundPlaying());
}

TEST_F(TrapShakeTest, ASecondShakeGivesWayToARunningOne) {
  LoadTrap(1, R"(, "ShakeDuration": 0.5)");
  checker->ShakeScreen();
  Frames(1);
  checker->StartSequence("shake", checker->shake(0.5f, 3.0f));  // a far stronger one
  EXPECT_LE(LargestOffset(20), checker->ShakePower * std::sqrt(2.0f) + 1e-5f);
}

}  // namespace
}  // namespace grapnel::testing
