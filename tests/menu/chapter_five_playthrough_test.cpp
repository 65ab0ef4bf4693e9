// Chapter 5 from the menu's new game to the last boss on one saved store, each level by its
// solution; then the game's ending once, and back in the menu: the progress, the times, the items
// and the trophies of the finished game.
#include "platform/store.h"
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

constexpr int kLevels = 5;
constexpr int kItems = 3;

class ChapterFivePlaythrough : public PlaythroughTest {
 protected:
  void SetUp() override {
    MakeDataFolder("grapnel_chapter5_");
    // Chapters 1 to 4 were won and their trophies announced: chapter 5 can be chosen.
    std::unique_ptr<Store> store = Store::Open((data / "grapnel.db").string());
    store->SetInt("NextChapterUnlocked", 4);
    for (const char* key : {"GameIsWon", "GameIsWonC2", "GameIsWonC3", "GameIsWonC4", "WinTrophyM", "WinTrophyM2",
                            "WinTrophyM3", "WinTrophyM4"})
      store->SetInt(key, 1);
  }
};

TEST_F(ChapterFivePlaythrough, NewGameThenEveryLevelThenTheEndingOnceThenTheMenuShowsTheFinishedGame) {
  // From the first scene: the menu, chapter 5's page, a new game.
  const std::string to_new_game = Script("newgame.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter5\n"
                                         "7.6 click Canvas/ChapterSelected/Items/NewGame\n");
  ASSERT_EQ(Run({"--input", to_new_game, "--until-scene", "C5Level1", "--seconds", "10", "--dump", "scene"})
                .value("scene", ""),
            "C5Level1");

  // Every level by its solution; the goat's level, the game's last, leads to the menu.
  for (int n = 1; n <= kLevels; ++n) {
    const std::string scene = "C5Level" + std::to_string(n);
    const std::string next = n < kLevels ? "C5Level" + std::to_string(n + 1) : "MainMenu";
    nlohmann::json dump = Run({"--scene", scene, "--input", (kSolutionDir / (scene + ".input")).string(),
                               "--until-scene", next, "--seconds", "120", "--dump", "scene"});
    ASSERT_EQ(dump.value("scene", ""), next) << scene;
  }

  // The next start of the game reaches the menu, which opens the ending before anything else.
  nlohmann::json opened = Run({"--until-scene", "Ending", "--seconds", "10", "--dump",
                               "scene,store:EndingSeen,store:MainMenuLastChapter,store:WinTrophyM5"});
  ASSERT_EQ(opened.value("scene", ""), "Ending");
  EXPECT_EQ(opened["store:EndingSeen"], 1);
  EXPECT_EQ(opened["store:MainMenuLastChapter"], 1) << "the menu's notice waits for the end of the credits";
  EXPECT_EQ(opened["store:WinTrophyM5"], 0);

  // The ending rolls to its end and opens the menu; there, chapter 5's level list.
  const std::string to_levels = Script("levels.input",
                                       "29.0 click Canvas/MainFace/Items/Play\n"
                                       "31.2 click Canvas/ChapterScreen/Items/Chapter5\n"
                                       "33.4 click Canvas/ChapterSelected/Items/Levels\n");
  std::string dump_list =
      "scene,store:Chapter5Level,store:C5Total,store:GameIsWonC5,store:NextChapterUnlocked,store:WinTrophyM5,"
      "store:Chapter5SpecialItemIsUnlockedFinal,store:MainMenuLastChapter,store:EndingSeen,"
      "Canvas/LastChapterMessage.active,Canvas/TrophyRow/AllItems.active,"
      "Canvas/ChapterScreen/Items/Chapter5/TotalTime:UiText.text";
  for (int n = 1; n <= kLevels; ++n) {
    dump_list += ",store:C5L" + std::to_string(n) + "Time";
    dump_list += ",Canvas/LevelsScreen/Items/Row/Level" + std::to_string(n) + ".active";
    dump_list += ",Canvas/TrophyRow/Chapter" + std::to_string(n) + ".active";
  }
  for (int n = 1; n <= kItems; ++n) dump_list += ",store:C5Item" + std::to_string(n);
  nlohmann::json menu = Run({"--scene", "Ending", "--input", to_levels, "--seconds", "36", "--dump", dump_list});
  ASSERT_EQ(menu.value("scene", ""), "MainMenu");
  EXPECT_EQ(menu["store:Chapter5Level"], 5);
  // The goat's fall won the chapter and the game: the trophy, announced once, the notice of the
  // finished game, and no chapter beyond it.
  EXPECT_EQ(menu["store:GameIsWonC5"], 1);
  EXPECT_EQ(menu["store:WinTrophyM5"], 1);
  EXPECT_EQ(menu["store:NextChapterUnlocked"], 5);
  EXPECT_EQ(menu["store:MainMenuLastChapter"], 0);
  EXPECT_TRUE(menu["Canvas/LastChapterMessage.active"].get<bool>());
  float sum = 0;
  for (int n = 1; n <= kLevels; ++n) {
    const std::string i = std::to_string(n);
    EXPECT_TRUE(menu["Canvas/LevelsScreen/Items/Row/Level" + i + ".active"].get<bool>()) << "level entry " << n;
    EXPECT_TRUE(menu["Canvas/TrophyRow/Chapter" + i + ".active"].get<bool>()) << "chapter trophy " << n;
    const float time = menu["store:C5L" + i + "Time"].get<float>();
    EXPECT_GT(time, 0.0f) << "level " << n;
    sum += time;
  }
  EXPECT_NEAR(menu["store:C5Total"].get<float>(), sum, 1e-3f);
  EXPECT_EQ(menu["Canvas/ChapterScreen/Items/Chapter5/TotalTime:UiText.text"].get<std::string>().rfind("Total Time: ", 0),
            0u);
  // Every item was taken on the way: the set's reward and its trophy.
  for (int n = 1; n <= kItems; ++n) EXPECT_EQ(menu["store:C5Item" + std::to_string(n)], 1) << "item " << n;
  EXPECT_EQ(menu["store:Chapter5SpecialItemIsUnlockedFinal"], 1);
  EXPECT_TRUE(menu["Canvas/TrophyRow/AllItems.active"].get<bool>());

  // The ending played once: the next start stays in the menu.
  EXPECT_EQ(Run({"--seconds", "4", "--dump", "scene"})["scene"], "MainMenu");
}

}  // namespace
}  // namespace grapnel::testing
