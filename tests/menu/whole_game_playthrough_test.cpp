// The whole game on one fresh store: each chapter chosen in the menu and begun with a new game,
// every level won by its shipped solution, the ending, and the menu that shows the game done.
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

constexpr int kChapters = 5;
constexpr int kLevels = 5;
/// Game time allowed to a level's solution: the longest, C4Level3 with two puzzles, takes about 170 s.
constexpr const char* kLevelSeconds = "240";

/// The store key of a won chapter: chapter 1's is the game's first trophy.
std::string WonKey(int chapter) { return chapter == 1 ? "GameIsWon" : "GameIsWonC" + std::to_string(chapter); }

class WholeGamePlaythrough : public PlaythroughTest {
 protected:
  void SetUp() override { MakeDataFolder("grapnel_whole_game_"); }

  /// The menu's new game of `chapter`, from the first scene, up to the load of its first level.
  void StartChapter(int chapter) {
    const std::string c = std::to_string(chapter);
    // Chapter 1 from a fresh store starts at once; later chapters begin on a store with no
    // progress in them either, so no new-game question is asked.
    const std::string script = Script("newgame" + c + ".input",
                                      "3.2 click Canvas/MainFace/Items/Play\n"
                                      "5.4 click Canvas/ChapterScreen/Items/Chapter" + c + "\n"
                                      "7.6 click Canvas/ChapterSelected/Items/NewGame\n");
    const std::string first = "C" + c + "Level1";
    ASSERT_EQ(Run({"--input", script, "--until-scene", first, "--seconds", "10", "--dump", "scene"})
                  .value("scene", ""),
              first);
  }
};

TEST_F(WholeGamePlaythrough, EveryChapterFromTheMenuToItsBossThenTheEndingAndTheMenuShowsTheGameDone) {
  for (int chapter = 1; chapter <= kChapters; ++chapter) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    ASSERT_NO_FATAL_FAILURE(StartChapter(chapter));
    for (int n = 1; n <= kLevels; ++n) {
      const std::string prefix = "C" + std::to_string(chapter) + "Level";
      const std::string scene = prefix + std::to_string(n);
      const std::string next = n < kLevels ? prefix + std::to_string(n + 1) : "MainMenu";
      nlohmann::json dump = Run({"--scene", scene, "--input", (kSolutionDir / (scene + ".input")).string(),
                                 "--until-scene", next, "--seconds", kLevelSeconds, "--dump", "scene"});
      ASSERT_EQ(dump.value("scene", ""), next) << scene;
    }
  }

  // The next start reaches the menu, which plays the ending once and then opens the menu again.
  ASSERT_EQ(Run({"--until-scene", "Ending", "--seconds", "10", "--dump", "scene"}).value("scene", ""), "Ending");
  std::string dump_list = "scene,store:NextChapterUnlocked,store:EndingSeen";
  for (int chapter = 1; chapter <= kChapters; ++chapter) {
    const std::string c = std::to_string(chapter);
    dump_list += ",store:" + WonKey(chapter) + ",store:C" + c + "Total,store:Chapter" + c + "Level";
    dump_list += ",Canvas/TrophyRow/Chapter" + c + ".active";
    for (int n = 1; n <= kLevels; ++n) dump_list += ",store:C" + c + "L" + std::to_string(n) + "Time";
  }
  nlohmann::json menu = Run({"--scene", "Ending", "--seconds", "36", "--dump", dump_list});
  ASSERT_EQ(menu.value("scene", ""), "MainMenu");
  EXPECT_EQ(menu["store:EndingSeen"], 1);
  EXPECT_EQ(menu["store:NextChapterUnlocked"], kChapters);
  for (int chapter = 1; chapter <= kChapters; ++chapter) {
    SCOPED_TRACE("chapter " + std::to_string(chapter));
    const std::string c = std::to_string(chapter);
    EXPECT_EQ(menu["store:" + WonKey(chapter)], 1);
    EXPECT_EQ(menu["store:Chapter" + c + "Level"], kLevels);
    EXPECT_TRUE(menu["Canvas/TrophyRow/Chapter" + c + ".active"].get<bool>());
    float sum = 0;
    for (int n = 1; n <= kLevels; ++n) {
      const float time = menu["store:C" + c + "L" + std::to_string(n) + "Time"].get<float>();
      EXPECT_GT(time, 0.0f) << "level " << n;
      sum += time;
    }
    EXPECT_NEAR(menu["store:C" + c + "Total"].get<float>(), sum, 1e-3f);
  }
}

}  // namespace
}  // namespace grapnel::testing
