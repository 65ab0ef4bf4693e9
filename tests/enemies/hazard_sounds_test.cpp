// The shipped traps are heard when they act, and only then: a spinner whirrs while it is on screen,
// a walker strikes as it bursts out, a dropper's rock clunks out of its chute, a shooter's arrow is
// heard at launch and where it breaks, a spider zips down its thread, the pursuer laughs as it bounces
// off its catch. Off screen the traps stay silent, and no sound starts frame after frame.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "enemies/enemy.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// Counts the starts of each clip, and the most starts any clip had in one frame.
struct PlayLog {
  std::map<std::string, int> starts;
  std::map<std::string, int> frames_started;  // frames in which the clip started at least once
  std::map<std::string, int> this_frame;
  int most_consecutive = 0;
  std::map<std::string, int> run;  // consecutive frames in which the clip started
};

class CountingBackend final : public AudioBackend {
 public:
  explicit CountingBackend(std::shared_ptr<PlayLog> log) : log_(std::move(log)) {}
  void Play(int, const AudioClip& clip, bool, float, float) override {
    ++log_->starts[clip.name];
    ++log_->this_frame[clip.name];
  }
  void Stop(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void SetGain(int, float) override {}
  bool needs_samples() const override { return false; }

 private:
  std::shared_ptr<PlayLog> log_;
};

class TrapSoundsTest : public ObjectSceneTest {
 protected:
  void Place(const std::string& objects) {
    LoadWith(objects);
    engine().audio().SetBackend(std::make_unique<CountingBackend>(log_));
  }
  /// Runs frame by frame, keeping the longest run of frames in which one clip started each time.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      log_->this_frame.clear();
      Frames(1);
      for (auto& [clip, run] : log_->run) run = log_->this_frame.count(clip) ? run : 0;
      for (const auto& [clip, n] : log_->this_frame) {
        int& run = log_->run[clip];
        ++run;
        if (run > log_->most_consecutive) log_->most_consecutive = run;
      }
    }
  }
  int Starts(const std::string& clip) { return log_->starts[clip]; }

  std::shared_ptr<PlayLog> log_ = std::make_shared<PlayLog>();
};

struct Case {
  const char* name;
  const char* object;
  float seconds;
  const char* clip;
  int at_least;
  int at_most;
  /// The traps that would kill him keep their sound without ending the run; the spider only
  /// drops for a hero it can hurt.
  bool hero_untouchable = true;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The camera shows about x in [-8.8, 8.8] and y in [-5, 5]; the hero stands at the origin.
const Case kOnScreen[] = {
    {"SpinnerWhirrsEveryHalfSecond", R"({"template": "TrapSpinner", "position": [3, 2]})", 3, "trap_spinner_whirr", 5,
     7},
    {"TrackSawWhirrs", R"({"template": "TrapSpinnerTrack", "position": [3, 2]})", 3, "trap_spinner_whirr", 5, 7},
    {"WalkerStrikesOnceAsItBurstsOut", R"({"template": "TrapWalker", "position": [6, -3]})", 3, "trap", 1, 1},
    {"DropperClunksForEachRock", R"({"template": "TrapDropper", "position": [4, 4]})", 3, "trap_rock_drop", 2, 2},
    {"SpiderZipsDownWhenTheHeroIsNear", R"({"template": "HangingEnemy", "position": [1, 3]})", 1, "spider_drop", 1,
     1, false},
};

class OnScreen : public TrapSoundsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OnScreen, TheTrapIsHeardWhenItActs) {
  const Case& c = GetParam();
  Place(c.object);
  hero->Immoral = c.hero_untouchable;
  Run(c.seconds);
  EXPECT_GE(Starts(c.clip), c.at_least);
  EXPECT_LE(Starts(c.clip), c.at_most);
  EXPECT_LE(log_->most_consecutive, 1) << "a sound started in two frames running";
}

INSTANTIATE_TEST_SUITE_P(Traps, OnScreen, ::testing::ValuesIn(kOnScreen),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrapSoundsTest, TrapsOffScreenAreSilent) {
  Place(R"({"template": "TrapSpinner", "position": [40, 2]},
           {"template": "TrapSpinnerTrack", "position": [40, 8]},
           {"template": "TrapWalker", "position": [-40, -3]},
           {"template": "TrapDropper", "position": [40, 20]})");
  Run(3);
  EXPECT_EQ(Starts("trap_spinner_whirr"), 0);
  EXPECT_EQ(Starts("trap"), 0);
  EXPECT_EQ(Starts("trap_rock_drop"), 0);
}

TEST_F(TrapSoundsTest, AShooterIsHeardAtLaunchAndWhereItsArrowBreaks) {
  Place(R"({"template": "TrapShooter", "position": [4, 0], "rotation": 90})");
  Run(2.5f);
  EXPECT_EQ(Starts("trap_arrow_shot"), 1);
  EXPECT_EQ(Starts("trap_arrow_hit"), 1) << "the arrow broke on the hero";
  EXPECT_LE(log_->most_consecutive, 1);
}

TEST_F(TrapSoundsTest, ThePursuerLaughsInBurstsWhileItBouncesAway) {
  Place(R"({"template": "Pursuer", "name": "Pursuer", "position": [5, 0],
             "components": [{"class": "enemy", "play": "#hero", "SpawnPoint": "#spawn"}]},
           {"id": "spawn", "name": "Spawn", "position": [0, -3]})");
  enemy& pursuer = Get<enemy>("Pursuer");
  pursuer.StartChase();
  Run(0.1f);
  pursuer.ForBoss();
  Run(1);
  EXPECT_GE(Starts("pursuer_laugh"), 2) << "ha, ha";
  EXPECT_LE(log_->most_consecutive, 1);
}

}  // namespace
}  // namespace grapnel::testing
