// Chapter 4 from the menu's new game to the dragon on one saved store, each level by its solution
// (puzzles included), and back in the menu: the progress, the times, the three chapter items with
// the friend they unlock, and the trophy the chapter left.
#include "platform/store.h"
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

constexpr int kLevels = 5;
constexpr int kItems = 3;
constexpr const char* kFriendSixKey = "SpecialAnimal6Unlocked";
constexpr const char* kSpecialFriendsButton = "LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/MoreAnimalsButton";
constexpr const char* kFriendFiveButton = "LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/Special/Friend5";
constexpr const char* kFriendSixButton = "LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/Special/Friend6";

std::string Level(int n) { return "C4Level" + std::to_string(n); }

class ChapterFourPlaythrough : public PlaythroughTest {
 protected:
  void SetUp() override {
    MakeDataFolder("grapnel_chapter4_");
    // Chapter 3's finale was won: chapter 4 can be chosen in the menu.
    Store::Open((data / "grapnel.db").string())->SetInt("NextChapterUnlocked", 3);
  }
};

TEST_F(ChapterFourPlaythrough, NewGameThenEveryLevelInTurnThenTheMenuShowsTheChapterDone) {
  // From the first scene: the menu, chapter 4's page, a new game.
  const std::string to_new_game = Script("newgame.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter4\n"
                                         "7.6 click Canvas/ChapterSelected/Items/NewGame\n");
  ASSERT_EQ(Run({"--input", to_new_game, "--until-scene", Level(1), "--seconds", "10", "--dump", "scene"})
                .value("scene", ""),
            Level(1));

  // The three puzzle levels (the third one's gallery alone takes 100 s of hits), the dragon sequence
  // and the dragon.
  for (int n = 1; n <= kLevels; ++n) {
    const std::string next = n < kLevels ? Level(n + 1) : "MainMenu";
    nlohmann::json dump = Run({"--scene", Level(n), "--input", (kSolutionDir / (Level(n) + ".input")).string(),
                               "--until-scene", next, "--seconds", "400", "--dump", "scene"});
    ASSERT_EQ(dump.value("scene", ""), next) << Level(n);
  }

  std::string dump_list = "scene,store:Chapter4Level,store:C4Total,store:Chapter3Level,store:GameIsWonC4,"
                          "store:NextChapterUnlocked,store:WinTrophyM4,store:" + std::string(kFriendSixKey) + ","
                          "Canvas/ChapterScreen/Items/Chapter4/TotalTime:UiText.text,"
                          "Canvas/ChapterScreen/Items/Chapter5:Button.interactable,"
                          "Canvas/TrophyRow/Chapter4.active";
  for (int n = 1; n <= kLevels; ++n) {
    dump_list += ",store:C4L" + std::to_string(n) + "Time";
    dump_list += ",Canvas/LevelsScreen/Items/Row/Level" + std::to_string(n) + ".active";
  }
  for (int n = 1; n <= kItems; ++n) dump_list += ",store:C4Item" + std::to_string(n);

  // Back in the menu: chapter 4's level list.
  const std::string to_levels = Script("levels.input",
                                       "3.2 click Canvas/MainFace/Items/Play\n"
                                       "5.4 click Canvas/ChapterScreen/Items/Chapter4\n"
                                       "7.6 click Canvas/ChapterSelected/Items/Levels\n");
  nlohmann::json menu = Run({"--input", to_levels, "--seconds", "9.5", "--dump", dump_list});
  ASSERT_EQ(menu.value("scene", ""), "MainMenu");
  EXPECT_EQ(menu["store:Chapter3Level"], 0);  // chapter 4 touched no key of chapter 3's progress
  EXPECT_EQ(menu["store:Chapter4Level"], kLevels);  // the finale's win keeps the level at 5
  // Every level stored its time, and the chapter total is their sum.
  float sum = 0;
  for (int n = 1; n <= kLevels; ++n) {
    const std::string i = std::to_string(n);
    EXPECT_TRUE(menu["Canvas/LevelsScreen/Items/Row/Level" + i + ".active"].get<bool>()) << "level entry " << n;
    const float time = menu["store:C4L" + i + "Time"].get<float>();
    EXPECT_GT(time, 0.0f) << "level " << n;
    sum += time;
  }
  EXPECT_NEAR(menu["store:C4Total"].get<float>(), sum, 1e-3f);
  // The puzzle levels hold the first two items, the dragon sequence's level the third.
  for (int n = 1; n <= kItems; ++n) EXPECT_EQ(menu["store:C4Item" + std::to_string(n)], 1) << "item " << n;

  // The dragon's fall won the chapter: its trophy, and chapter 5 to choose.
  EXPECT_EQ(menu["store:GameIsWonC4"], 1);
  EXPECT_EQ(menu["store:WinTrophyM4"], 1);
  EXPECT_TRUE(menu["Canvas/TrophyRow/Chapter4.active"].get<bool>());
  EXPECT_EQ(menu["store:NextChapterUnlocked"], 4);
  EXPECT_TRUE(menu["Canvas/ChapterScreen/Items/Chapter5:Button.interactable"].get<bool>());
  EXPECT_EQ(menu["Canvas/ChapterScreen/Items/Chapter4/TotalTime:UiText.text"].get<std::string>().rfind("Total Time: ", 0),
            0u);
  // All three items: friend 6 is unlocked for good, and a level's page of special friends offers it.
  EXPECT_EQ(menu["store:" + std::string(kFriendSixKey)], 1);
  const std::string to_special = Script("special.input", "1.6 click " + std::string(kSpecialFriendsButton) + "\n");
  nlohmann::json choice = Run({"--scene", Level(1), "--input", to_special, "--seconds", "2.5", "--dump",
                               std::string(kFriendSixButton) + ".active," + kFriendFiveButton + ".active"});
  EXPECT_TRUE(choice[std::string(kFriendSixButton) + ".active"].get<bool>());
  EXPECT_FALSE(choice[std::string(kFriendFiveButton) + ".active"].get<bool>());  // chapter 3's items were not taken

  // Continue takes up the dragon.
  const std::string to_continue = Script("continue.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter4\n"
                                         "7.6 click Canvas/ChapterSelected/Items/Continue\n");
  EXPECT_EQ(Run({"--input", to_continue, "--until-scene", Level(5), "--seconds", "9", "--dump", "scene"})["scene"],
            Level(5));
}

}  // namespace
}  // namespace grapnel::testing
