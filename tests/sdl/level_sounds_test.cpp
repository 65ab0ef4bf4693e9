// Every shipped chapter level, left running on its own for a while: no sound starts in two frames
// running (a source restarted frame after frame is heard as a buzz, or not at all), and no clip
// piles up on itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_classes.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/class_info.h"
#include "platform/engine.h"

namespace grapnel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Long enough for every timed trap of a level to act a few times.
constexpr float kRunSeconds = 8;
/// More starts of one clip than this in one frame is a pile-up (a row of traps may strike
/// together).
constexpr int kMostStartsInOneFrame = 6;

class StartCounter final : public AudioBackend {
 public:
  explicit StartCounter(std::shared_ptr<std::map<std::string, int>> frame) : frame_(std::move(frame)) {}
  void Play(int, const AudioClip& clip, bool, float, float) override { ++(*frame_)[clip.name]; }
  void Stop(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void SetGain(int, float) override {}
  bool needs_samples() const override { return false; }

 private:
  std::shared_ptr<std::map<std::string, int>> frame_;
};

std::vector<std::string> ChapterLevels() {
  std::vector<std::string> levels;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GRAPNEL_ASSET_DIR) + "/scenes")) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && stem.size() > 2 && stem[0] == 'C' && stem.find("Level") != std::string::npos)
      levels.push_back(stem);
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

TEST(LevelSounds, NoSoundStartsFrameAfterFrameOrPilesUp) {
  RegisterGameClasses(ClassRegistry::Global());
  const auto levels = ChapterLevels();
  ASSERT_GE(levels.size(), 10u);
  int heard = 0;  // starts over all levels, so a silent run cannot pass
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    EngineOptions options;
    options.asset_dir = GRAPNEL_ASSET_DIR;
    Engine engine(options);
    engine.app.browser_enabled = false;
    std::string error;
    ASSERT_TRUE(engine.LoadSceneNow(level, &error)) << error;
    auto frame = std::make_shared<std::map<std::string, int>>();
    engine.audio().SetBackend(std::make_unique<StartCounter>(frame));
    std::map<std::string, int> last;
    for (int i = 0; i < static_cast<int>(kRunSeconds / kFrame); ++i) {
      frame->clear();
      engine.input.BeginFrame();
      engine.Frame(kFrame);
      for (const auto& [clip, starts] : *frame) {
        heard += starts;
        EXPECT_FALSE(last.count(clip)) << clip << " started again in the next frame, at frame " << i;
        EXPECT_LE(starts, kMostStartsInOneFrame) << clip << " at frame " << i;
      }
      last = *frame;
    }
  }
  EXPECT_GT(heard, static_cast<int>(levels.size()));
}

}  // namespace
}  // namespace grapnel
