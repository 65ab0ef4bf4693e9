// What a new player reads off the menu before choosing: each chapter's own boss on its card and
// page, a lock on every chapter card that cannot be chosen yet, and a hint on a level list that
// has no level to choose.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/store_keys.h"
#include "menu_fixture.h"
#include "platform/ui/ui_image.h"

namespace grapnel::testing {
namespace {

std::string Lock(int chapter) { return "Canvas/ChapterScreen/Items/Chapter" + std::to_string(chapter) + "/Lock"; }

TEST_F(MenuTest, EveryChapterShowsItsOwnBossOnItsCardAndPage) {
  Load();
  std::set<std::string> pictures;
  for (int n = 1; n <= 5; ++n) {
    const std::string i = std::to_string(n);
    const std::string card = Obj("Canvas/ChapterScreen/Items/Chapter" + i + "/Picture")->GetComponent<UiImage>()->picture;
    EXPECT_TRUE(pictures.insert(card).second) << "chapter " << n << " shares " << card;
    EXPECT_EQ(Obj("Canvas/ChapterSelected/BossHeads/Boss" + i)->GetComponent<UiImage>()->picture, card) << n;
  }
}

TEST_F(MenuTest, LockedChapterCardsShowALockThatGoesOnceTheyOpen) {
  struct Case {
    bool stored;
    int unlocked;
    int open;  // chapters 1 .. open have no lock
  } cases[] = {{false, 0, 1}, {true, 1, 2}, {true, 4, 5}};
  for (const Case& c : cases) {
    NewEngine();
    if (c.stored) store().SetInt(kNextChapterUnlockedKey, c.unlocked);
    Load();
    Click("Canvas/MainFace/Items/Play");
    Seconds(kPopInDone);
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(Active(Lock(n)), n > c.open) << "unlocked " << c.unlocked << ", chapter " << n;
  }

  // A fresh store unlocked from the settings: every lock goes at once.
  NewEngine();
  Load();
  Frames(1);
  ASSERT_TRUE(Obj(Lock(2))->active_self());
  Click("Canvas/MainFace/Items/Settings");
  Click("Canvas/OptionsScreen/Panel/UnlockAll");
  Frames(1);
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(Obj(Lock(n))->active_self()) << "chapter " << n;
}

TEST_F(MenuTest, EmptyLevelListTellsHowToStartTheChapter) {
  const std::string hint = "Canvas/LevelsScreen/EmptyHint";
  struct Case {
    int stored;
    bool hint;
  } cases[] = {{0, true}, {1, false}, {5, false}};
  for (const Case& c : cases) {
    NewEngine();
    store().SetInt("Chapter1Level", c.stored);
    Load();
    OpenChapter(1);
    Click("Canvas/ChapterSelected/Items/Levels");
    Seconds(kPopInDone);
    EXPECT_EQ(Active(hint), c.hint) << "stored level " << c.stored;
    EXPECT_EQ(Active("Canvas/LevelsScreen/Items/Row/Level1"), !c.hint) << "stored level " << c.stored;
  }
}

}  // namespace
}  // namespace grapnel::testing
