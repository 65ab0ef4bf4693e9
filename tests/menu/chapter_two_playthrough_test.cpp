// Chapter 2 from the menu's new game to its boss on one saved store, each level by its solution,
// and back in the menu: the progress, the times, the coins and the trophies the chapter left.
#include "platform/store.h"
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 5;
constexpr int kCoins = 5;

class ChapterTwoPlaythrough : public PlaythroughTest {
 protected:
  void SetUp() override {
    MakeDataFolder("grapnel_chapter2_");
    // Chapter 1's finale was won: chapter 2 can be chosen in the menu.
    Store::Open((data / "grapnel.db").string())->SetInt("NextChapterUnlocked", 1);
  }
};

TEST_F(ChapterTwoPlaythrough, NewGameThenEveryLevelInTurnThenTheMenuShowsTheChapterDone) {
  // From the first scene: the menu, chapter 2's page, a new game.
  const std::string to_new_game = Script("newgame.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter2\n"
                                         "7.6 click Canvas/ChapterSelected/Items/NewGame\n");
  ASSERT_EQ(Run({"--input", to_new_game, "--until-scene", "C2Level1", "--seconds", "10", "--dump", "scene"})
                .value("scene", ""),
            "C2Level1");

  for (int n = 1; n <= kLevels; ++n) {
    const std::string scene = "C2Level" + std::to_string(n);
    const std::string next = n < kLevels ? "C2Level" + std::to_string(n + 1) : "MainMenu";
    nlohmann::json dump = Run({"--scene", scene, "--input", (kSolutionDir / (scene + ".input")).string(),
                               "--until-scene", next, "--seconds", "120", "--dump", "scene"});
    ASSERT_EQ(dump.value("scene", ""), next) << scene;
  }

  // Back in the menu: chapter 2's level list.
  const std::string to_levels = Script("levels.input",
                                       "3.2 click Canvas/MainFace/Items/Play\n"
                                       "5.4 click Canvas/ChapterScreen/Items/Chapter2\n"
                                       "7.6 click Canvas/ChapterSelected/Items/Levels\n");
  std::string dump_list = "scene,store:Chapter2Level,store:C2Total,store:Chapter1Level,store:GameIsWonC2,"
                          "store:NextChapterUnlocked,store:WinTrophyCoin,store:WinTrophyM2,"
                          "Canvas/ChapterScreen/Items/Chapter2/TotalTime:UiText.text,"
                          "Canvas/ChapterScreen/Items/Chapter3:Button.interactable,"
                          "Canvas/ChapterScreen/Items/Chapter4:Button.interactable,"
                          "Canvas/TrophyRow/Chapter2.active,Canvas/TrophyRow/AllCoins.active";
  for (int n = 1; n <= kLevels; ++n) {
    dump_list += ",store:C2L" + std::to_string(n) + "Time";
    dump_list += ",Canvas/LevelsScreen/Items/Row/Level" + std::to_string(n) + ".active";
  }
  for (int n = 1; n <= kCoins; ++n) dump_list += ",store:C2Coin" + std::to_string(n);
  nlohmann::json menu = Run({"--input", to_levels, "--seconds", "9.5", "--dump", dump_list});
  ASSERT_EQ(menu.value("scene", ""), "MainMenu");
  EXPECT_EQ(menu["store:Chapter2Level"], 5);  // the finale's win keeps the level at 5
  EXPECT_EQ(menu["store:Chapter1Level"], 0);  // chapter 2 touched no key of chapter 1's progress
  // The boss's fall won the chapter: its trophy, and chapter 3 to choose.
  EXPECT_EQ(menu["store:GameIsWonC2"], 1);
  EXPECT_EQ(menu["store:WinTrophyM2"], 1);
  EXPECT_TRUE(menu["Canvas/TrophyRow/Chapter2.active"].get<bool>());
  EXPECT_EQ(menu["store:NextChapterUnlocked"], 2);
  EXPECT_TRUE(menu["Canvas/ChapterScreen/Items/Chapter3:Button.interactable"].get<bool>());
  EXPECT_FALSE(menu["Canvas/ChapterScreen/Items/Chapter4:Button.interactable"].get<bool>());
  float sum = 0;
  for (int n = 1; n <= kLevels; ++n) {
    const std::string i = std::to_string(n);
    EXPECT_TRUE(menu["Canvas/LevelsScreen/Items/Row/Level" + i + ".active"].get<bool>()) << "level entry " << n;
    const float time = menu["store:C2L" + i + "Time"].get<float>();
    EXPECT_GT(time, 0.0f) << "level " << n;
    sum += time;
  }
  EXPECT_NEAR(menu["store:C2Total"].get<float>(), sum, 1e-3f);
  EXPECT_EQ(menu["Canvas/ChapterScreen/Items/Chapter2/TotalTime:UiText.text"].get<std::string>().rfind("Total Time: ", 0),
            0u);
  // Every coin was taken on the way, and the menu gave the all-coins trophy.
  for (int n = 1; n <= kCoins; ++n) EXPECT_EQ(menu["store:C2Coin" + std::to_string(n)], 1) << "coin " << n;
  EXPECT_EQ(menu["store:WinTrophyCoin"], 1);
  EXPECT_TRUE(menu["Canvas/TrophyRow/AllCoins.active"].get<bool>());

  // Continue takes up the finale.
  const std::string to_continue = Script("continue.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter2\n"
                                         "7.6 click Canvas/ChapterSelected/Items/Continue\n");
  EXPECT_EQ(Run({"--input", to_continue, "--until-scene", "C2Level5", "--seconds", "9", "--dump", "scene"})["scene"],
            "C2Level5");
}

}  // namespace
}  // namespace grapnel::testing
