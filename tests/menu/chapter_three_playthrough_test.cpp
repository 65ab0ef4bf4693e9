// Chapter 3 from the menu's new game to its boss on one saved store, each level by its solution,
// and back in the menu: the progress, the times, the three items, the friend they unlock and the
// trophy the chapter left.
#include "platform/store.h"
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

constexpr int kLevels = 5;
constexpr int kItems = 3;
/// The key that makes friend 5 choosable (the hero's UnlockedSpecialAnimals entry 0).
constexpr const char* kFriendFiveKey = "SpecialAnimal5Unlocked";

class ChapterThreePlaythrough : public PlaythroughTest {
 protected:
  void SetUp() override {
    MakeDataFolder("grapnel_chapter3_");
    // Chapter 2's finale was won: chapter 3 can be chosen in the menu.
    Store::Open((data / "grapnel.db").string())->SetInt("NextChapterUnlocked", 2);
  }
};

TEST_F(ChapterThreePlaythrough, NewGameThenEveryLevelInTurnThenTheMenuShowsTheChapterDone) {
  // From the first scene: the menu, chapter 3's page, a new game.
  const std::string to_new_game = Script("newgame.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter3\n"
                                         "7.6 click Canvas/ChapterSelected/Items/NewGame\n");
  ASSERT_EQ(Run({"--input", to_new_game, "--until-scene", "C3Level1", "--seconds", "10", "--dump", "scene"})
                .value("scene", ""),
            "C3Level1");

  // Each level by its solution; the items are taken on the way, the third one (in level 3)
  // completing the set.
  for (int n = 1; n <= kLevels; ++n) {
    const std::string scene = "C3Level" + std::to_string(n);
    const std::string next = n < kLevels ? "C3Level" + std::to_string(n + 1) : "MainMenu";
    nlohmann::json dump = Run({"--scene", scene, "--input", (kSolutionDir / (scene + ".input")).string(),
                               "--until-scene", next, "--seconds", "120", "--dump",
                               std::string("scene,store:") + kFriendFiveKey});
    ASSERT_EQ(dump.value("scene", ""), next) << scene;
    EXPECT_EQ(dump["store:" + std::string(kFriendFiveKey)], n >= 3 ? 1 : 0) << "friend 5 after " << scene;
  }

  // Back in the menu: chapter 3's level list.
  const std::string to_levels = Script("levels.input",
                                       "3.2 click Canvas/MainFace/Items/Play\n"
                                       "5.4 click Canvas/ChapterScreen/Items/Chapter3\n"
                                       "7.6 click Canvas/ChapterSelected/Items/Levels\n");
  std::string dump_list = "scene,store:Chapter3Level,store:C3Total,store:Chapter2Level,store:GameIsWonC3,"
                          "store:NextChapterUnlocked,store:WinTrophyM3,store:" + std::string(kFriendFiveKey) + ","
                          "Canvas/ChapterScreen/Items/Chapter3/TotalTime:UiText.text,"
                          "Canvas/ChapterScreen/Items/Chapter4:Button.interactable,"
                          "Canvas/ChapterScreen/Items/Chapter5:Button.interactable,"
                          "Canvas/TrophyRow/Chapter3.active";
  for (int n = 1; n <= kLevels; ++n) {
    dump_list += ",store:C3L" + std::to_string(n) + "Time";
    dump_list += ",Canvas/LevelsScreen/Items/Row/Level" + std::to_string(n) + ".active";
  }
  for (int n = 1; n <= kItems; ++n) dump_list += ",store:C3Item" + std::to_string(n);
  nlohmann::json menu = Run({"--input", to_levels, "--seconds", "9.5", "--dump", dump_list});
  ASSERT_EQ(menu.value("scene", ""), "MainMenu");
  EXPECT_EQ(menu["store:Chapter3Level"], 5);  // the finale's win keeps the level at 5
  EXPECT_EQ(menu["store:Chapter2Level"], 0);  // chapter 3 touched no key of chapter 2's progress
  // The boss's fall won the chapter: its trophy, and chapter 4 to choose (not 5).
  EXPECT_EQ(menu["store:GameIsWonC3"], 1);
  EXPECT_EQ(menu["store:WinTrophyM3"], 1);
  EXPECT_TRUE(menu["Canvas/TrophyRow/Chapter3.active"].get<bool>());
  EXPECT_EQ(menu["store:NextChapterUnlocked"], 3);
  EXPECT_TRUE(menu["Canvas/ChapterScreen/Items/Chapter4:Button.interactable"].get<bool>());
  EXPECT_FALSE(menu["Canvas/ChapterScreen/Items/Chapter5:Button.interactable"].get<bool>());
  float sum = 0;
  for (int n = 1; n <= kLevels; ++n) {
    const std::string i = std::to_string(n);
    EXPECT_TRUE(menu["Canvas/LevelsScreen/Items/Row/Level" + i + ".active"].get<bool>()) << "level entry " << n;
    const float time = menu["store:C3L" + i + "Time"].get<float>();
    EXPECT_GT(time, 0.0f) << "level " << n;
    sum += time;
  }
  EXPECT_NEAR(menu["store:C3Total"].get<float>(), sum, 1e-3f);
  EXPECT_EQ(menu["Canvas/ChapterScreen/Items/Chapter3/TotalTime:UiText.text"].get<std::string>().rfind("Total Time: ", 0),
            0u);
  // Every item was taken on the way, and the set unlocked friend 5 for good.
  for (int n = 1; n <= kItems; ++n) EXPECT_EQ(menu["store:C3Item" + std::to_string(n)], 1) << "item " << n;
  EXPECT_EQ(menu["store:" + std::string(kFriendFiveKey)], 1);

  // Continue takes up the finale.
  const std::string to_continue = Script("continue.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter3\n"
                                         "7.6 click Canvas/ChapterSelected/Items/Continue\n");
  EXPECT_EQ(Run({"--input", to_continue, "--until-scene", "C3Level5", "--seconds", "9", "--dump", "scene"})["scene"],
            "C3Level5");
}

}  // namespace
}  // namespace grapnel::testing
