// MainMenu: the trophy pass at menu start, the food and coin checks, and the one-time
// announcement of each trophy.
#include "menu/main_menu.h"

#include "game/store_keys.h"
#include "platform/engine.h"
#include "platform/store.h"

namespace grapnel {

namespace {

// Indices into TrophyMessageIcon.
constexpr std::size_t kChapterIcon = 0;
constexpr std::size_t kFoodIcon = 1;
constexpr std::size_t kCoinIcon = 2;
constexpr std::size_t kChapter4Icon = 3;
constexpr std::size_t kChapter5Icon = 4;
// Indices into Customthrophies.
constexpr std::size_t kFoodTrophy = 0;
constexpr std::size_t kCoinTrophy = 1;
constexpr std::size_t kItemsTrophy = 2;
constexpr int kWon = 1;
constexpr int kAnnounced = 1;

void SetActiveAt(const std::vector<Ref<SceneObject>>& list, std::size_t i, bool active) {
  if (i < list.size() && list[i]) list[i]->SetActive(active);
}

/// A chapter trophy: its won flag, its announcement key, and the icon its message shows (the
/// chapter icon is hidden for the others).
struct ChapterTrophy {
  const char* won_key;
  const char* announced_key;
  std::size_t icon;
};
constexpr ChapterTrophy kChapterTrophies[] = {
    {kGameWonKey, kWinTrophyKey, kChapterIcon},     {kGameWonC2Key, kWinTrophy2Key, kChapterIcon},
    {kGameWonC3Key, kWinTrophy3Key, kChapterIcon},  {kGameWonC4Key, kWinTrophy4Key, kChapter4Icon},
    {kGameWonC5Key, kWinTrophy5Key, kChapter5Icon},
};

}  // namespace

void MainMenu::TrophyPass() {
  Store& store = engine().store();
  // Chapter 1, then the food check, then chapters 2 to 5: when several are new at once, the last
  // one decides which icon the chapter message shows.
  for (std::size_t chapter = 0; chapter < std::size(kChapterTrophies); ++chapter) {
    const ChapterTrophy& trophy = kChapterTrophies[chapter];
    if (store.GetInt(trophy.won_key) == kWon) {
      if (store.GetInt(trophy.announced_key) == 0) {
        store.SetInt(trophy.announced_key, kAnnounced);
        SetActiveIfPresent(MT, true);
        if (trophy.icon != kChapterIcon) SetActiveAt(TrophyMessageIcon, kChapterIcon, false);
        SetActiveAt(TrophyMessageIcon, trophy.icon, true);
      }
      SetActiveAt(Throphies, chapter, true);
    }
    if (chapter == 0) checkTrophy();
  }
  if (store.GetInt(kChapter5ItemsCompleteKey) == kWon) SetActiveAt(Customthrophies, kItemsTrophy, true);
}

void MainMenu::checkTrophy() {
  Store& store = engine().store();
  // 1. A missing food: no trophy; the coin check runs now when its trophy was already earned,
  //    else it waits.
  for (const std::string& food : Foods) {
    if (store.GetInt(food) != 0) continue;
    SetActiveAt(Customthrophies, kFoodTrophy, false);
    DidntWinFood = true;
    if (store.GetInt(kWinTrophyCoinKey) == kAnnounced)
      CheckChapter2Coins();
    else
      checkAfterFood = true;
    return;
  }

  // 2. A food found missing earlier in this visit keeps the trophy away.
  if (DidntWinFood) return;

  // 3. Announced once; the coin check waits until the food message is closed.
  if (store.GetInt(kWinTrophyFoodKey) == 0) {
    store.SetInt(kWinTrophyFoodKey, kAnnounced);
    SetActiveIfPresent(MTF, true);
    SetActiveAt(TrophyMessageIcon, kChapterIcon, false);
    SetActiveAt(TrophyMessageIcon, kFoodIcon, true);
    checkAfterFood = true;
  } else if (store.GetInt(kWinTrophyCoinKey) == kAnnounced) {
    CheckChapter2Coins();
  }

  // 4. The trophy.
  SetActiveAt(Customthrophies, kFoodTrophy, true);
}

void MainMenu::CheckChapter2Coins() {
  Store& store = engine().store();
  // 1. A missing coin: no trophy.
  for (const std::string& coin : Chapter2Coins) {
    if (store.GetInt(coin) != 0) continue;
    SetActiveAt(Customthrophies, kCoinTrophy, false);
    DidntWinCoin = true;
    return;
  }

  // 2. A coin found missing earlier in this visit keeps the trophy away.
  if (DidntWinCoin) return;

  // 3. Announced once.
  if (store.GetInt(kWinTrophyCoinKey) == 0) {
    store.SetInt(kWinTrophyCoinKey, kAnnounced);
    SetActiveIfPresent(MTC, true);
    SetActiveAt(TrophyMessageIcon, kChapterIcon, false);
    SetActiveAt(TrophyMessageIcon, kCoinIcon, true);
  }

  // 4. The trophy.
  SetActiveAt(Customthrophies, kCoinTrophy, true);
}

void MainMenu::CheckCoinAfterFood() {
  if (checkAfterFood) CheckChapter2Coins();
}

}  // namespace grapnel
