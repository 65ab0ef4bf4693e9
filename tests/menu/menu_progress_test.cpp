// The menu against the stored progress: chapter slots, level entries, new game with and without
// confirmation and its resets, continue, level loading and the load guard.
#include <gtest/gtest.h>

#include <string>

#include "game/store_keys.h"
#include "menu_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_text.h"

namespace grapnel::testing {
namespace {

// A slot that was not found counts as not selectable. One that was found must carry a Button,
// since the component is used without a check.
bool Interactable(SceneObject* slot) { return slot && slot->GetComponent<Button>()->interactable; }

TEST_F(MenuTest, ChapterSlotsOpenUpToTheLastUnlockedChapter) {
  struct Case {
    // False leaves the key out of the store altogether, which must read like a stored 0: the first
    // chapter is open.
    bool stored;
    int unlocked;
    // One more than the stored number, held at the five slots there are: 3 opens 4 slots, and 9
    // still opens 5.
    int selectable;  // slots 0 .. selectable-1
  } cases[] = {{false, 0, 1}, {true, 1, 2}, {true, 3, 4}, {true, 4, 5}, {true, 9, 5}};
  for (const Case& c : cases) {
    // A new engine brings an empty store, so the number stored for one case cannot reach the next.
    NewEngine();
    if (c.stored) store().SetInt(kNextChapterUnlockedKey, c.unlocked);
    Load();
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Interactable(Obj("Canvas/ChapterScreen/Items/Chapter" + std::to_string(i + 1))), i < c.selectable)
          << "unlocked " << c.unlocked << ", slot " << i;
  }
}

TEST_F(MenuTest, UnlockAllMakesEveryChapterSelectable) {
  Load();
  Click("Canvas/MainFace/Items/Settings");
  Click("Canvas/OptionsScreen/Panel/UnlockAll");
  // Chapters are counted from 0 in this key, so 4 stands for the fifth. The slot must open
  // straight away, without the menu being loaded again.
  EXPECT_EQ(store().GetInt(kNextChapterUnlockedKey), 4);
  EXPECT_EQ(menu->latest_chapter(), 4);
  EXPECT_TRUE(Interactable(Obj("Canvas/ChapterScreen/Items/Chapter5")));
}

TEST_F(MenuTest, MenuStartShowsChapterTotalsAndTheLastChapterNoticeOnce) {
  // The total is shown with a thousands separator and two decimals. Chapter 1 has no total stored
  // and must show 0.00, not an empty label.
  store().SetFloat("C2Total", 1234.5f);
  store().SetInt(kMainMenuLastChapterKey, 1);
  Load();
  EXPECT_EQ(Obj("Canvas/ChapterScreen/Items/Chapter2/TotalTime")->GetComponent<UiText>()->text, "Total Time: 1,234.50");
  EXPECT_EQ(Obj("Canvas/ChapterScreen/Items/Chapter1/TotalTime")->GetComponent<UiText>()->text, "Total Time: 0.00");
  EXPECT_TRUE(Active("Canvas/LastChapterMessage"));
  // The start that shows the notice also takes the flag back. The second Load runs on the same
  // store, so the notice stays away because of this 0.
  EXPECT_EQ(store().GetInt(kMainMenuLastChapterKey), 0);
  Load();
  EXPECT_FALSE(Active("Canvas/LastChapterMessage"));
}

// By the chapter's stored level: the level entries shown, whether a new game asks first, and the
// scene that new game (when it does not ask) and continue load.
struct StoredLevelCase {
  int stored;
  int entries;
  // True for the stored levels 2 and 5, false for 0 and 1, where a new game loads at once.
  bool asks;
  // Stored 0 and 1 both continue at the first level; from there on the stored number names the
  // level, so 2 gives C1Level2.
  const char* continue_loads;
};

// Joins the menu fixture with the parameter interface, which gives the TEST_P body its GetParam.
class StoredLevelTest : public MenuTest, public ::testing::WithParamInterface<StoredLevelCase> {};

TEST_P(StoredLevelTest, ChapterPageFollowsTheStoredLevel) {
  const StoredLevelCase& c = GetParam();
  store().SetInt("Chapter1Level", c.stored);
  Load();
  OpenChapter(1);
  EXPECT_EQ(menu->current_level(), c.stored);
  // The list is indexed by level number from 1, so no shift is needed between a stored level and
  // its scene name.
  EXPECT_EQ(menu->UsedLevels[1], "C1Level1");
  // The level screen is not open at this point, so the entry's own flag is read; its visibility
  // would be false for all five.
  for (int j = 1; j <= 5; ++j)
    EXPECT_EQ(Obj("Canvas/LevelsScreen/Items/Row/Level" + std::to_string(j))->active_self(), j <= c.entries)
        << "level entry " << j;

  Click("Canvas/ChapterSelected/Items/NewGame");
  EXPECT_EQ(Active("Canvas/NewGameConfirm"), c.asks);
  if (c.asks) {
    // Asking must not do any of the work yet: no load, and the stored level as it was until the
    // question is answered.
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(store().GetInt("Chapter1Level"), c.stored);
  } else {
    EXPECT_EQ(loads, std::vector<std::string>{"C1Level1"});
  }

  // No level scene in the fixture: the load is refused and the menu stays; continue works a frame later.
  Tap("n");
  // The list of loads grows over the whole test. Without this, the C1Level1 of a new game that did
  // not ask would stand in front of the one continue adds.
  loads.clear();
  Click("Canvas/ChapterSelected/Items/Continue");
  EXPECT_EQ(loads, std::vector<std::string>{c.continue_loads});
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredLevelTest,
                         ::testing::Values(StoredLevelCase{0, 0, false, "C1Level1"},
                                           StoredLevelCase{1, 1, false, "C1Level1"},
                                           StoredLevelCase{2, 2, true, "C1Level2"},
                                           StoredLevelCase{5, 5, true, "C1Level5"}),
                         [](const ::testing::TestParamInfo<StoredLevelCase>& info) {
                           // Names a case by its stored level, as in Stored2. Test names in a
                           // suite must be unique, so two cases with the same stored level need
                           // another way to be told apart.
                           return "Stored" + std::to_string(info.param.stored);
                         });

TEST_F(MenuTest, ChoosingAChapterShowsItsBossAndListsItsScenes) {
  // The number 2 opens slots 0 to 2, so the third chapter can just be chosen.
  store().SetInt(kNextChapterUnlockedKey, 2);
  Load();
  OpenChapter(3);
  EXPECT_EQ(menu->WhichChapter, 3);
  EXPECT_EQ(menu->UsedLevels[5], "C3Level5");
  for (int n = 1; n <= 5; ++n)
    EXPECT_EQ(Active("Canvas/ChapterSelected/BossHeads/Boss" + std::to_string(n)), n == 3) << n;
  // A chapter number without a list keeps the scene names.
  menu->SetChapter(11);
  EXPECT_EQ(menu->UsedLevels[5], "C3Level5");
}

TEST_F(MenuTest, LevelListLoadsTheChosenLevelEvenAfterALoadStarted) {
  store().SetInt("Chapter2Level", 3);
  store().SetInt(kNextChapterUnlockedKey, 1);
  Load();
  OpenChapter(2);
  Click("Canvas/ChapterSelected/Items/Levels");
  Seconds(kPopInDone);
  EXPECT_TRUE(Active("Canvas/LevelsScreen/Items/Row/Level3"));
  EXPECT_FALSE(Active("Canvas/LevelsScreen/Items/Row/Level4"));
  // Called directly, with no frame after it, so its request for level 3 is still pending and the
  // guard is up when the list is pressed. The list does not heed the guard: its level replaces the
  // pending one, and a single load is seen.
  menu->continueLevel();
  EXPECT_TRUE(menu->load_once());
  Click("Canvas/LevelsScreen/Items/Row/Level2");
  EXPECT_EQ(loads, std::vector<std::string>{"C2Level2"});
}

TEST_F(MenuTest, ConfirmedNewGameByKeyOrControlStartsTheChapterOver) {
  store().SetInt("Chapter1Level", 4);
  Load();
  OpenChapter(1);
  Click("Canvas/ChapterSelected/Items/NewGame");
  ASSERT_TRUE(Active("Canvas/NewGameConfirm"));
  Tap("n");
  EXPECT_FALSE(Active("Canvas/NewGameConfirm"));
  EXPECT_EQ(store().GetInt("Chapter1Level"), 4);

  Click("Canvas/ChapterSelected/Items/NewGame");
  Tap("y");
  // Y resets the stored level and loads the first one. The level entries, which showed four
  // before, must go in the same step, as the menu is not loaded again.
  EXPECT_EQ(store().GetInt("Chapter1Level"), 0);
  EXPECT_EQ(loads, std::vector<std::string>{"C1Level1"});
  for (int j = 1; j <= 5; ++j) EXPECT_FALSE(Obj("Canvas/LevelsScreen/Items/Row/Level" + std::to_string(j))->active_self());

  // The scene was refused; the Yes control confirms the same way.
  store().SetInt("Chapter1Level", 2);
  loads.clear();
  Click("Canvas/ChapterSelected/Items/NewGame");
  Click("Canvas/NewGameConfirm/Panel/Yes");
  EXPECT_EQ(store().GetInt("Chapter1Level"), 0);
  EXPECT_EQ(loads, std::vector<std::string>{"C1Level1"});
}

TEST_F(MenuTest, NewGameOfChapterOneTakesBackItsTrophiesAndFood) {
  // Both chapters' keys are set, so the checks can tell what chapter 1's reset takes from what it
  // must leave. All five coins are there, which keeps coin_missing false to the end.
  for (const char* key : {kGameWonKey, kWinTrophyKey, kWinTrophyFoodKey, kGameWonC2Key, kWinTrophyCoinKey, "C1Food1",
                          "C1Food5", "C2Coin1", "C2Coin2", "C2Coin3", "C2Coin4", "C2Coin5"})
    store().SetInt(key, 1);
  store().SetInt("Chapter1Level", 3);
  Load();
  // Switched on by hand after the load, so that every object starts out showing whatever the
  // trophy pass of the menu start did with it.
  for (const char* path : {"Canvas/TrophyRow/Chapter1", "Canvas/TrophyRow/AllFood", "Canvas/TrophyRow/Chapter2",
                           "Canvas/TrophyMessage", "Canvas/FoodTrophyMessage", "Canvas/CoinTrophyMessage"})
    Obj(path)->SetActive(true);
  OpenChapter(1);
  // Goes past the question that a stored level of 3 would bring up, and runs the reset itself.
  menu->StartNewGame();
  for (const char* key : {kGameWonKey, kWinTrophyKey, kWinTrophyFoodKey, "C1Food1", "C1Food5"})
    EXPECT_EQ(store().GetInt(key), 0) << key;
  for (const char* key : {kGameWonC2Key, kWinTrophyCoinKey, "C2Coin1"}) EXPECT_EQ(store().GetInt(key), 1) << key;
  for (const char* path : {"Canvas/TrophyRow/Chapter1", "Canvas/TrophyRow/AllFood", "Canvas/TrophyMessage",
                           "Canvas/FoodTrophyMessage"})
    EXPECT_FALSE(Active(path)) << path;
  EXPECT_TRUE(Active("Canvas/TrophyRow/Chapter2"));
  EXPECT_TRUE(Active("Canvas/CoinTrophyMessage"));
  EXPECT_FALSE(menu->coin_missing());
}

TEST_F(MenuTest, NewGameOfChapterTwoTakesBackItsTrophiesAndCoins) {
  for (const char* key : {kGameWonKey, kGameWonC2Key, kWinTrophy2Key, kWinTrophyCoinKey, "C1Food1", "C2Coin1", "C2Coin5"})
    store().SetInt(key, 1);
  store().SetInt(kNextChapterUnlockedKey, 1);
  Load();
  for (const char* path : {"Canvas/TrophyRow/Chapter1", "Canvas/TrophyRow/Chapter2", "Canvas/TrophyRow/AllCoins",
                           "Canvas/CoinTrophyMessage", "Canvas/CoinTrophyMessage/Panel/CoinTrophy"})
    Obj(path)->SetActive(true);
  OpenChapter(2);
  menu->StartNewGame();
  for (const char* key : {kGameWonC2Key, kWinTrophy2Key, kWinTrophyCoinKey, "C2Coin1", "C2Coin5"})
    EXPECT_EQ(store().GetInt(key), 0) << key;
  for (const char* key : {kGameWonKey, "C1Food1"}) EXPECT_EQ(store().GetInt(key), 1) << key;
  for (const char* path : {"Canvas/TrophyRow/Chapter2", "Canvas/TrophyRow/AllCoins", "Canvas/CoinTrophyMessage"})
    EXPECT_FALSE(Active(path)) << path;
  // The message around this icon is closed, so its visibility would be false either way. The
  // icon's own flag shows that the reset switched it off too.
  EXPECT_FALSE(Obj("Canvas/CoinTrophyMessage/Panel/CoinTrophy")->active_self());
  EXPECT_TRUE(Active("Canvas/TrophyRow/Chapter1"));
  // The reset has removed the coins, and the menu has to know it without checking the store anew
  // at another start.
  EXPECT_TRUE(menu->coin_missing());
  // StartNewGame only asks for the scene. The engine takes the request in the next frame, and the
  // load is recorded then.
  EXPECT_EQ(loads, std::vector<std::string>{});
  Frames(1);
  EXPECT_EQ(loads, std::vector<std::string>{"C2Level1"});
}

TEST_F(MenuTest, NewGameOfALaterChapterKeepsItsTrophyAndNoResetOnceALoadStarted) {
  store().SetInt(kGameWonC3Key, 1);
  store().SetInt(kGameWonKey, 1);
  store().SetInt("Chapter3Level", 2);
  store().SetInt(kNextChapterUnlockedKey, 2);
  Load();
  OpenChapter(3);
  menu->StartNewGame();
  // Unlike chapters 1 and 2, chapter 3 keeps its won mark in a new game; its stored level is reset
  // all the same.
  EXPECT_EQ(store().GetInt(kGameWonC3Key), 1);
  EXPECT_EQ(store().GetInt("Chapter3Level"), 0);

  // Once a load has started, chapter 1's new game still resets its level and loads, but keeps the
  // trophies.
  menu->SetChapter(1);
  // No frame has run since chapter 3's new game, so that load is still pending and the guard is up
  // for this second one.
  store().SetInt("Chapter1Level", 3);
  menu->StartNewGame();
  EXPECT_EQ(store().GetInt(kGameWonKey), 1);
  EXPECT_EQ(store().GetInt("Chapter1Level"), 0);
  // The later request has taken the place of the one for chapter 3.
  EXPECT_EQ(engine->requested_scene(), "C1Level1");
}

TEST_F(MenuTest, LoadGuardTakesOnePressAndLetsGoWhenTheSceneIsRefused) {
  store().SetInt("Chapter1Level", 2);
  Load();
  menu->SetChapter(1);
  menu->continueLevel();
  EXPECT_EQ(engine->requested_scene(), "C1Level2");
  // Changed so that a second press getting through would show: it would ask for C1Level5 in place
  // of C1Level2.
  store().SetInt("Chapter1Level", 5);
  menu->continueLevel();
  menu->NewGameIt();  // asks: the stored level is 5
  // Leaving the game is held back by the same guard as the loads, so no quit may be requested
  // while a scene is pending.
  menu->ExitGame();
  EXPECT_EQ(engine->requested_scene(), "C1Level2");
  EXPECT_FALSE(engine->app.quit_requested());

  // The fixture holds no level scene: the engine refuses it and the menu stays.
  Frames(1);
  EXPECT_EQ(loads, std::vector<std::string>{"C1Level2"});
  EXPECT_EQ(engine->scene().name(), "MainMenu");
  // The press of the very next frame counts again, before the menu's own per-frame step.
  Click("Canvas/MainFace/Items/Exit");
  EXPECT_TRUE(engine->app.quit_requested());
  // The accepted exit takes the guard for itself, just as a load does.
  EXPECT_TRUE(menu->load_once());
}

TEST_F(MenuTest, GuardedLoadOfAnExistingSceneReplacesTheMenu) {
  Load();
  // A scene the fixture does hold, so this load succeeds where the others are refused. It is set
  // before SetChapter, which puts the chapter's list in use.
  menu->chapter1Lvls[1] = "MainMenu";
  menu->SetChapter(1);
  // No level is stored, so this loads at once instead of asking.
  menu->NewGameIt();
  Frames(1);
  // The menu that asked went with its scene, so the new one is looked up instead of going through
  // the fixture's pointer.
  MainMenu* fresh = engine->scene().FindFirst<MainMenu>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->WhichChapter, 0);  // a new menu, not the one that asked
  EXPECT_FALSE(fresh->load_once());
}

TEST_F(MenuTest, MoreGamesOpensOnlyWebAddresses) {
  Load();
  Click("Canvas/MainFace/Items/MoreGames");
  Click("Canvas/MoreGames/Panel/Game1");
  // Kept as a copy, to compare with after the calls that must not open anything.
  const std::string opened = engine->app.last_opened_address();
  // A search from the end that may start no later than position 0 can match only at the very
  // beginning, so this tests the prefix.
  EXPECT_EQ(opened.rfind("https://", 0), 0u) << opened;
  // A refused address leaves the last opened one in place. Plain http is accepted as well as
  // https.
  menu->CheckTheGame("file:///etc/passwd");
  menu->CheckTheGame("javascript:alert(1)");
  EXPECT_EQ(engine->app.last_opened_address(), opened);
  menu->CheckTheGame("http://example.org/x");
  EXPECT_EQ(engine->app.last_opened_address(), "http://example.org/x");
}

}  // namespace
}  // namespace grapnel::testing
