// The trophy pass at menu start: chapter trophies announced once, the food check and the coin
// check with its wait for the food message, and the collection trophies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/store_keys.h"
#include "menu_fixture.h"

namespace grapnel::testing {
namespace {

constexpr const char* kMessage = "Canvas/TrophyMessage";
constexpr const char* kFoodMessage = "Canvas/FoodTrophyMessage";
constexpr const char* kCoinMessage = "Canvas/CoinTrophyMessage";
// Also the icon for chapter 3, as the first test shows, while chapters 4 and 5 have their own. The
// digits in these names count from 0, so kIcon3 goes with chapter 4.
constexpr const char* kIcon0 = "Canvas/TrophyMessage/Panel/Icons/ChapterTrophy";
constexpr const char* kIcon3 = "Canvas/TrophyMessage/Panel/Icons/Chapter4Trophy";
constexpr const char* kIcon4 = "Canvas/TrophyMessage/Panel/Icons/Chapter5Trophy";

std::string Row(const std::string& trophy) { return "Canvas/TrophyRow/" + trophy; }

class TrophyTest : public MenuTest {
 protected:
  void SetAll(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) store().SetInt(key, 1);
  }
  std::vector<std::string> Foods() { return {"C1Food1", "C1Food2", "C1Food3", "C1Food4", "C1Food5"}; }
  std::vector<std::string> Coins() { return {"C2Coin1", "C2Coin2", "C2Coin3", "C2Coin4", "C2Coin5"}; }
  /// The menu is left and entered again on the same store.
  void Restart() {
    // The in-memory store goes with its engine, so the trophy keys are carried over.
    std::vector<std::pair<std::string, int>> ints;
    // Just the trophy marks, foods and coins are carried over. Other keys, such as the stored
    // levels or the unlocked chapter, are gone after a Restart; a test that needs them has to set
    // them again. A key that was not there comes back as a stored 0.
    for (const char* key : {kGameWonKey, kGameWonC2Key, kGameWonC3Key, kGameWonC4Key, kGameWonC5Key, kWinTrophyKey,
                            kWinTrophy2Key, kWinTrophy3Key, kWinTrophy4Key, kWinTrophy5Key, kWinTrophyFoodKey,
                            kWinTrophyCoinKey})
      ints.emplace_back(key, store().GetInt(key));
    for (const std::string& key : Foods()) ints.emplace_back(key, store().GetInt(key));
    for (const std::string& key : Coins()) ints.emplace_back(key, store().GetInt(key));
    // Everything must have been read by now, since the old store goes here. The values have to be
    // back before Load, because the trophy pass runs at the menu's start.
    NewEngine();
    for (const auto& [key, value] : ints) store().SetInt(key, value);
    Load();
  }
};

TEST_F(TrophyTest, ChapterTrophyIsAnnouncedOnceAndThenOnlyShown) {
  // Won, but with no trophy mark yet: this pair is what makes the start announce the chapter. The
  // start then sets the mark, and with it the next one shows the trophy without a message.
  store().SetInt(kGameWonC3Key, 1);
  Load();
  EXPECT_TRUE(Active(kMessage));
  EXPECT_TRUE(Active(kIcon0));
  EXPECT_TRUE(Active(Row("Chapter3")));
  EXPECT_FALSE(Active(Row("Chapter1")));
  EXPECT_EQ(store().GetInt(kWinTrophy3Key), 1);

  Restart();
  EXPECT_FALSE(Active(kMessage));
  EXPECT_TRUE(Active(Row("Chapter3")));
}

TEST_F(TrophyTest, TheLastNewChapterDecidesTheMessageIcon) {
  SetAll({kGameWonC4Key, kGameWonC5Key, kEndingSeenKey});  // the ending played before this start
  Load();
  EXPECT_TRUE(Active(kMessage));
  EXPECT_TRUE(Active(kIcon4));
  EXPECT_TRUE(Active(kIcon3)) << "chapter 4's icon was switched on before chapter 5's";
  EXPECT_FALSE(Active(kIcon0));
  EXPECT_TRUE(Active(Row("Chapter4")));
  EXPECT_TRUE(Active(Row("Chapter5")));
}

TEST_F(TrophyTest, EveryFoodIsAnnouncedAndTheCoinCheckWaitsForTheMessage) {
  SetAll(Foods());
  SetAll(Coins());
  Load();
  EXPECT_TRUE(Active(kFoodMessage));
  EXPECT_TRUE(Active("Canvas/FoodTrophyMessage/Panel/FoodTrophy"));
  EXPECT_TRUE(Active(Row("AllFood")));
  // Both sets are complete, yet one message shows at a time. The coin check is put off, so its
  // trophy mark must still be 0 here.
  EXPECT_TRUE(menu->coin_check_waits());
  EXPECT_FALSE(Active(kCoinMessage)) << "the coin message waits for the food message";
  EXPECT_EQ(store().GetInt(kWinTrophyCoinKey), 0);

  // Closing the food message is what runs the waiting coin check, and the trophy, its message and
  // its mark all follow from this one click.
  Click("Canvas/FoodTrophyMessage/Panel/Close");
  EXPECT_FALSE(Active(kFoodMessage));
  EXPECT_TRUE(Active(kCoinMessage));
  EXPECT_TRUE(Active("Canvas/CoinTrophyMessage/Panel/CoinTrophy"));
  EXPECT_TRUE(Active(Row("AllCoins")));
  EXPECT_EQ(store().GetInt(kWinTrophyCoinKey), 1);

  // Both were announced: the next start only shows them.
  Restart();
  EXPECT_FALSE(Active(kFoodMessage));
  EXPECT_FALSE(Active(kCoinMessage));
  EXPECT_TRUE(Active(Row("AllFood")));
  EXPECT_TRUE(Active(Row("AllCoins")));
}

TEST_F(TrophyTest, WithAFoodMissingAnEarnedCoinTrophyStillShows) {
  // The coin trophy's mark is already set, so it counts as announced: the row shows it without a
  // message, even though three foods are missing.
  SetAll({"C1Food1", "C1Food2", kWinTrophyCoinKey});
  SetAll(Coins());
  Load();
  EXPECT_FALSE(Active(Row("AllFood")));
  EXPECT_TRUE(menu->food_missing());
  EXPECT_TRUE(Active(Row("AllCoins")));
  EXPECT_FALSE(Active(kCoinMessage));
}

TEST_F(TrophyTest, CoinsCollectedWhileAFoodIsMissingAreAnnouncedFromThePlayButton) {
  SetAll(Coins());
  Load();
  EXPECT_FALSE(Active(kCoinMessage));
  // With foods missing there is no food message whose closing could run the coin check. It stays
  // pending, and the Play control runs it instead.
  EXPECT_TRUE(menu->coin_check_waits());
  Click("Canvas/MainFace/Items/Play");
  EXPECT_TRUE(Active(kCoinMessage));
  EXPECT_TRUE(Active(Row("AllCoins")));
}

TEST_F(TrophyTest, AMissingCoinKeepsTheCoinTrophyAwayForTheVisit) {
  SetAll(Foods());
  // Four of the five coins. The check that runs when the food message closes finds the gap and
  // sets coin_missing.
  SetAll({"C2Coin1", "C2Coin2", "C2Coin3", "C2Coin4"});
  Load();
  Click("Canvas/FoodTrophyMessage/Panel/Close");
  EXPECT_TRUE(menu->coin_missing());
  EXPECT_FALSE(Active(Row("AllCoins")));
  // The last coin arriving in the same visit does not change that.
  store().SetInt("C2Coin5", 1);
  // The store now holds all five coins, but the flag set by the earlier check still decides. It
  // takes a new menu to look at the coins afresh.
  menu->CheckCoinAfterFood();
  EXPECT_FALSE(Active(Row("AllCoins")));
}

TEST_F(TrophyTest, EveryChapterFiveItemShowsItsTrophy) {
  store().SetInt(kChapter5ItemsCompleteKey, 1);
  Load();
  EXPECT_TRUE(Active(Row("AllItems")));
  // The items trophy is shown in the row without the chapter message being opened for it.
  EXPECT_FALSE(Active(kMessage));
}

TEST_F(TrophyTest, NewGameOfChapterThreeKeepsItsTrophy) {
  // Won and already announced, so the trophy is in the row from the start and the new game is the
  // one thing that could take it away.
  SetAll({kGameWonC3Key, kWinTrophy3Key});
  store().SetInt(kNextChapterUnlockedKey, 2);
  store().SetInt("Chapter3Level", 4);
  Load();
  OpenChapter(3);
  // Called directly, because with a stored level of 4 the control would ask first.
  menu->StartNewGame();
  EXPECT_EQ(store().GetInt(kGameWonC3Key), 1);
  EXPECT_TRUE(Active(Row("Chapter3")));
}

}  // namespace
}  // namespace grapnel::testing
