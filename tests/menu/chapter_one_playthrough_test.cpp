// Chapter 1 from its first level to its finale on one saved store, each level by its solution, and
// back in the menu from the first scene: the progress, the times and the food the chapter left.
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 5;

// Unlike the chapter 2 and 3 playthroughs, nothing is written to the store beforehand, because
// chapter 1's card is open even on a fresh store.
class ChapterOnePlaythrough : public PlaythroughTest {
 protected:
  void SetUp() override {
    MakeDataFolder("grapnel_chapter1_");
  }
};

TEST_F(ChapterOnePlaythrough, EveryLevelInTurnThenTheMenuShowsTheChapterDone) {
  // The order matters: the runs share one store, so each level adds its progress, time and food to
  // what the earlier ones left. Level 4 must lead to C1Level5, and level 5, having no successor,
  // to MainMenu.
  for (int n = 1; n <= kLevels; ++n) {
    const std::string scene = "C1Level" + std::to_string(n);
    const std::string next = n < kLevels ? "C1Level" + std::to_string(n + 1) : "MainMenu";
    nlohmann::json dump = Run({"--scene", scene, "--input", (kSolutionDir / (scene + ".input")).string(),
                               "--until-scene", next, "--seconds", "120", "--dump", "scene"});
    // A level that doesn't reach the next scene ends the test here, since the menu checks below
    // need all five wins. The empty default turns a missing scene entry into an ordinary mismatch.
    ASSERT_EQ(dump.value("scene", ""), next) << scene;
  }

  // From the first scene: the menu, chapter 1's page, its level list.
  const std::string to_levels = Script("levels.input",
                                       "3.2 click Canvas/MainFace/Items/Play\n"
                                       "5.4 click Canvas/ChapterScreen/Items/Chapter1\n"
                                       "7.6 click Canvas/ChapterSelected/Items/Levels\n");
  // Each entry comes back as a JSON key spelled exactly as here, so a lookup below must match its
  // entry; a missing one reads as null, on which get<bool>() and get<float>() throw.
  std::string dump_list = "scene,store:Chapter1Level,store:C1Total,store:GameIsWon,store:NextChapterUnlocked,"
                          "Canvas/ChapterScreen/Items/Chapter1/TotalTime:UiText.text,"
                          "Canvas/ChapterScreen/Items/Chapter2:Button.interactable,"
                          "Canvas/ChapterScreen/Items/Chapter3:Button.interactable";
  for (int n = 1; n <= kLevels; ++n) {
    dump_list += ",store:C1L" + std::to_string(n) + "Time,store:C1Food" + std::to_string(n);
    dump_list += ",Canvas/LevelsScreen/Items/Row/Level" + std::to_string(n) + ".active";
  }
  // The last click comes at 7.6 s, so 9.5 s leaves the level list 1.9 s, enough for five items to
  // pop in (0.15 + 5 * 0.325 = 1.775 s).
  nlohmann::json menu = Run({"--input", to_levels, "--seconds", "9.5", "--dump", dump_list});
  ASSERT_EQ(menu.value("scene", ""), "MainMenu");
  EXPECT_EQ(menu["store:Chapter1Level"], 5);  // the finale's win keeps the level at 5
  EXPECT_EQ(menu["store:GameIsWon"], 1);
  EXPECT_EQ(menu["store:NextChapterUnlocked"], 1);
  // A stored value of 1 opens chapters 1 and 2, so chapter 3 must still refuse a choice.
  EXPECT_TRUE(menu["Canvas/ChapterScreen/Items/Chapter2:Button.interactable"].get<bool>());
  EXPECT_FALSE(menu["Canvas/ChapterScreen/Items/Chapter3:Button.interactable"].get<bool>());
  float sum = 0;
  for (int n = 1; n <= kLevels; ++n) {
    const std::string i = std::to_string(n);
    EXPECT_TRUE(menu["Canvas/LevelsScreen/Items/Row/Level" + i + ".active"].get<bool>()) << "level entry " << n;
    EXPECT_EQ(menu["store:C1Food" + i], 1) << "food of level " << n;
    const float time = menu["store:C1L" + i + "Time"].get<float>();
    EXPECT_GT(time, 0.0f) << "level " << n;
    sum += time;
  }
  // The total is compared with a tolerance because the times are summed as floats.
  EXPECT_NEAR(menu["store:C1Total"].get<float>(), sum, 1e-3f);
  // rfind from position 0 gives 0 only when the text starts with the label; the time after it is
  // not checked.
  EXPECT_EQ(menu["Canvas/ChapterScreen/Items/Chapter1/TotalTime:UiText.text"].get<std::string>().rfind("Total Time: ", 0),
            0u);

  // Continue takes up the finale; a new game asks first.
  const std::string to_continue = Script("continue.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter1\n"
                                         "7.6 click Canvas/ChapterSelected/Items/Continue\n");
  EXPECT_EQ(Run({"--input", to_continue, "--until-scene", "C1Level5", "--seconds", "9", "--dump", "scene"})["scene"],
            "C1Level5");
  const std::string to_new_game = Script("newgame.input",
                                         "3.2 click Canvas/MainFace/Items/Play\n"
                                         "5.4 click Canvas/ChapterScreen/Items/Chapter1\n"
                                         "7.6 click Canvas/ChapterSelected/Items/NewGame\n");
  // With level progress stored, the new game must wait for an answer: 0.4 s after the click the
  // menu is still the scene and the question is showing.
  nlohmann::json asked =
      Run({"--input", to_new_game, "--seconds", "8", "--dump", "scene,Canvas/NewGameConfirm.active"});
  EXPECT_EQ(asked["scene"], "MainMenu");
  EXPECT_TRUE(asked["Canvas/NewGameConfirm.active"].get<bool>());
}

}  // namespace
}  // namespace grapnel::testing
