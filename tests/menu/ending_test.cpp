// The game's ending from the menu, through `grapnel sim` on one saved store: it plays once after
// the last chapter is won, never again, can be skipped, and always leads back to the menu, which
// then shows the finished game.
#include "platform/store.h"
#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

/// Long enough for the whole roll, its hold and the menu's start.
constexpr const char* kWholeEnding = "35";

class EndingTest : public PlaythroughTest {
 protected:
  void SetUp() override { MakeDataFolder("grapnel_ending_"); }
  void SetInts(std::initializer_list<std::pair<const char*, int>> ints) {
    std::unique_ptr<Store> store = Store::Open((data / "grapnel.db").string());
    for (const auto& [key, value] : ints) store->SetInt(key, value);
  }
  /// The scene two seconds after the menu starts.
  std::string SceneAfterMenuStart() {
    return Run({"--scene", "MainMenu", "--seconds", "2", "--dump", "scene"}).value("scene", "");
  }
};

TEST_F(EndingTest, TheMenuOpensTheEndingOnlyWhileTheLastChapterIsWonAndTheEndingUnseen) {
  struct Case {
    int won_c5, seen;
    const char* scene;
  };
  for (const Case& c : {Case{1, 0, "Ending"}, Case{1, 1, "MainMenu"}, Case{0, 0, "MainMenu"}}) {
    SetInts({{"GameIsWonC5", c.won_c5}, {"EndingSeen", c.seen}, {"GameIsWonC4", 1}});
    EXPECT_EQ(SceneAfterMenuStart(), c.scene) << "GameIsWonC5 " << c.won_c5 << ", EndingSeen " << c.seen;
  }
}

TEST_F(EndingTest, PlaysOnceThenTheMenuShowsTheFinishedGameAndNeverOpensItAgain) {
  SetInts({{"GameIsWonC5", 1}, {"MainMenuLastChapter", 1}, {"NextChapterUnlocked", 4}});
  nlohmann::json during = Run({"--scene", "MainMenu", "--seconds", "3", "--dump",
                               "scene,store:EndingSeen,store:MainMenuLastChapter,store:WinTrophyM5"});
  EXPECT_EQ(during["scene"], "Ending");
  EXPECT_EQ(during["store:EndingSeen"], 1);
  // The menu's start did not run before the ending: its notice and announcement are still due.
  EXPECT_EQ(during["store:MainMenuLastChapter"], 1);
  EXPECT_EQ(during["store:WinTrophyM5"], 0);

  // Seen once: from now on the menu starts as usual, with the notice of the finished game and the
  // chapter 5 trophy announced.
  SetInts({{"EndingSeen", 0}});
  nlohmann::json after = Run({"--scene", "MainMenu", "--seconds", kWholeEnding, "--dump",
                              "scene,store:EndingSeen,store:MainMenuLastChapter,Canvas/LastChapterMessage.active,"
                              "Canvas/TrophyMessage.active,Canvas/TrophyRow/Chapter5.active"});
  EXPECT_EQ(after["scene"], "MainMenu");
  EXPECT_EQ(after["store:EndingSeen"], 1);
  EXPECT_EQ(after["store:MainMenuLastChapter"], 0);
  EXPECT_TRUE(after["Canvas/LastChapterMessage.active"].get<bool>());
  EXPECT_TRUE(after["Canvas/TrophyMessage.active"].get<bool>());
  EXPECT_TRUE(after["Canvas/TrophyRow/Chapter5.active"].get<bool>());

  EXPECT_EQ(SceneAfterMenuStart(), "MainMenu") << "the ending plays once";
}

TEST_F(EndingTest, ATapOrAKeySkipsToTheMenuOnceTheFirstSecondIsOver) {
  struct Case {
    const char* event;
    const char* scene;
  };
  for (const Case& c : {Case{"2.0 key escape", "MainMenu"}, Case{"2.0 key return", "MainMenu"},
                        Case{"2.0 key space", "MainMenu"}, Case{"2.0 tap 0 0", "MainMenu"},
                        Case{"0.5 key escape", "Ending"}, Case{"0.5 tap 0 0", "Ending"}}) {
    SetInts({{"GameIsWonC5", 1}, {"EndingSeen", 0}});
    const std::string input = Script("skip.input", std::string(c.event) + "\n");
    EXPECT_EQ(Run({"--scene", "MainMenu", "--input", input, "--seconds", "3", "--dump", "scene"})["scene"], c.scene)
        << c.event;
  }
}

TEST_F(EndingTest, AnEndingWithoutItsRollHoldsAndThenOpensTheMenu) {
  const std::string scene = Script("BareEnding.json",
                                   R"({"objects": [{"name": "Ending", "components": [)"
                                   R"({"class": "EndingCredits", "HoldSeconds": 1}]}]})");
  EXPECT_EQ(Run({"--scene", scene, "--seconds", "0.5", "--dump", "scene"})["scene"], scene);
  EXPECT_EQ(Run({"--scene", scene, "--seconds", "1.5", "--dump", "scene"})["scene"], "MainMenu");
}

}  // namespace
}  // namespace grapnel::testing
