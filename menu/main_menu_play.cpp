// MainMenu: choosing a chapter, new game, continue, level loading, exit and unlocking, with the
// load guard that keeps a second press from starting a second load.
#include "menu/main_menu.h"

#include "game/store_keys.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace grapnel {

namespace {

constexpr int kFirstLevel = 1;
/// From this stored level on, a new game asks before it throws the progress away.
constexpr int kConfirmFromLevel = 2;
constexpr int kAllChaptersUnlocked = 4;
constexpr int kFirstChapter = 1;
constexpr int kSecondChapter = 2;
// Indices into the trophy lists.
constexpr std::size_t kChapterTrophyIcon = 0;
constexpr std::size_t kFoodTrophyIcon = 1;
constexpr std::size_t kCoinTrophyIcon = 2;
constexpr std::size_t kFoodTrophy = 0;
constexpr std::size_t kCoinTrophy = 1;

SceneObject* At(const std::vector<Ref<SceneObject>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void Hide(SceneObject* object) {
  if (object) object->SetActive(false);
}

}  // namespace

void MainMenu::SetChapter(int selectChapter) {
  // 1. The chosen chapter.
  WhichChapter = selectChapter;

  // 2. Its scene list. A list shorter than UsedLevels leaves the rest empty, so no level of the
  //    previously chosen chapter can be loaded by mistake.
  if (const std::vector<std::string>* levels = ChapterLevels(selectChapter)) {
    if (UsedLevels.size() < levels->size()) UsedLevels.resize(levels->size());
    for (std::size_t i = 0; i < UsedLevels.size(); ++i) UsedLevels[i] = i < levels->size() ? (*levels)[i] : std::string();
  }

  // 3. Its stored level.
  CurrentLevel = StoredLevel();

  // 4. As many level entries as the stored level number.
  for (std::size_t j = 0; j < LevelsSlots.size(); ++j)
    if (LevelsSlots[j]) LevelsSlots[j]->SetActive(static_cast<int>(j) < CurrentLevel);
}

void MainMenu::disableSkull(SceneObject* boss) {
  for (const Ref<SceneObject>& head : BossHeads)
    if (head) head->SetActive(false);
  if (boss) boss->SetActive(true);
}

void MainMenu::NewGameIt() {
  ReleaseRefusedLoad();
  CurrentLevel = StoredLevel();
  if (CurrentLevel >= kConfirmFromLevel) {
    if (NewGame) NewGame->SetActive(true);
    return;
  }
  if (LoadOnce) return;
  LoadOnce = true;
  LoadLevelScene(kFirstLevel);
}

void MainMenu::StartNewGame() {
  ReleaseRefusedLoad();

  // 1. The chapter's stored level.
  CurrentLevel = StoredLevel();

  // 2. Chapters 1 and 2 take their trophies and collectibles back.
  if (!LoadOnce) ResetChapterTrophies();

  // 3. The chapter starts over.
  if (WhichChapter >= 0 && static_cast<std::size_t>(WhichChapter) < SaveCurrentLvl.size() &&
      !SaveCurrentLvl[static_cast<std::size_t>(WhichChapter)].empty())
    engine().store().SetInt(SaveCurrentLvl[static_cast<std::size_t>(WhichChapter)], 0);

  // 4. No level entry is left.
  for (const Ref<SceneObject>& slot : LevelsSlots)
    if (slot) slot->SetActive(false);

  // 5. Level 1.
  LoadLevelScene(kFirstLevel);
  LoadOnce = true;
}

void MainMenu::continueLevel() {
  ReleaseRefusedLoad();
  if (LoadOnce) return;
  LoadOnce = true;
  int stored = StoredLevel();
  LoadLevelScene(stored >= kConfirmFromLevel ? stored : kFirstLevel);
}

void MainMenu::LoadTheLevel(int WhichLevel) {
  if (WhichLevel >= 0 && static_cast<std::size_t>(WhichLevel) < UsedLevels.size() &&
      !UsedLevels[static_cast<std::size_t>(WhichLevel)].empty())
    engine().LoadScene(UsedLevels[static_cast<std::size_t>(WhichLevel)]);
}

void MainMenu::ExitGame() {
  ReleaseRefusedLoad();
  if (LoadOnce) return;
  LoadOnce = true;
  engine().app.Quit();
}

void MainMenu::UnlockAllLevels() {
  engine().store().SetInt(kNextChapterUnlockedKey, kAllChaptersUnlocked);
  LatestChapter = engine().store().GetInt(kNextChapterUnlockedKey);
  UpdateChapterSlots();
}

void MainMenu::CheckTheGame(const std::string& TheGameUrl) { engine().app.OpenAddress(TheGameUrl); }

int MainMenu::StoredLevel() const {
  if (WhichChapter < 0 || static_cast<std::size_t>(WhichChapter) >= SaveCurrentLvl.size()) return 0;
  const std::string& key = SaveCurrentLvl[static_cast<std::size_t>(WhichChapter)];
  return key.empty() ? 0 : engine().store().GetInt(key);
}

const std::vector<std::string>* MainMenu::ChapterLevels(int chapter) const {
  switch (chapter) {
    case 1: return &chapter1Lvls;
    case 2: return &chapter2Lvls;
    case 3: return &chapter3Lvls;
    case 4: return &chapter4Lvls;
    case 5: return &chapter5Lvls;
    case 6: return &chapter6Lvls;
    case 7: return &chapter7Lvls;
    case 8: return &chapter8Lvls;
    case 9: return &chapter9Lvls;
    case 10: return &chapter10Lvls;
    default: return nullptr;
  }
}

void MainMenu::ResetChapterTrophies() {
  Store& store = engine().store();
  if (WhichChapter == kFirstChapter) {
    for (const char* key : {kGameWonKey, kWinTrophyKey, kWinTrophyFoodKey}) store.SetInt(key, 0);
    for (const std::string& food : Foods) store.SetInt(food, 0);
    Hide(MT.get());
    Hide(At(TrophyMessageIcon, kChapterTrophyIcon));
    Hide(At(Throphies, 0));
    Hide(MTF.get());
    Hide(At(TrophyMessageIcon, kFoodTrophyIcon));
    Hide(At(Customthrophies, kFoodTrophy));
  } else if (WhichChapter == kSecondChapter) {
    for (const char* key : {kGameWonC2Key, kWinTrophy2Key, kWinTrophyCoinKey}) store.SetInt(key, 0);
    for (const std::string& coin : Chapter2Coins) store.SetInt(coin, 0);
    Hide(At(TrophyMessageIcon, kChapterTrophyIcon));
    Hide(MT.get());
    Hide(At(Throphies, 1));
    Hide(At(Customthrophies, kCoinTrophy));
    Hide(MTC.get());
    Hide(At(TrophyMessageIcon, kCoinTrophyIcon));
    DidntWinCoin = true;
  }
}

void MainMenu::ReleaseRefusedLoad() {
  // A load happens at the end of the frame that asked for it; a menu still here in a later frame
  // means the scene was refused.
  if (!load_pending_ || engine().time.frame() <= load_frame_) return;
  load_pending_ = false;
  LoadOnce = false;
}

void MainMenu::LoadLevelScene(int which) {
  load_pending_ = true;
  load_frame_ = engine().time.frame();
  LoadTheLevel(which);
}

}  // namespace grapnel
