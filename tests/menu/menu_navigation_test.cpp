// The menu's screens: back navigation by control and by Escape, the side panels, the pop-in of a
// screen's items, the rocking of the items on show, and the trophy row's place.
#include <gtest/gtest.h>

#include <string>

#include "menu_fixture.h"
#include "platform/audio/audio_source.h"

namespace grapnel::testing {
namespace {

// Both the pop-in and the press feedback are read off the x scale alone; y and z are not looked
// at.
float ScaleX(SceneObject* o) { return o->transform.local_scale().x; }

TEST_F(MenuTest, BackGoesOneScreenAtATimeByControlAndByEscape) {
  Load();
  // The trophy row must stand at this x while the level list shows. A value set by the test shows
  // that the place is taken from the field.
  menu->FullPos = 120;
  SceneObject* row = Obj("Canvas/TrophyRow");
  OpenChapter(1);
  Click("Canvas/ChapterSelected/Items/Levels");
  Seconds(kPopInDone);
  ASSERT_TRUE(Active("Canvas/LevelsScreen"));
  EXPECT_FALSE(Active("Canvas/ChapterSelected"));
  EXPECT_TRUE(Active("Canvas/BackButton"));
  EXPECT_FLOAT_EQ(row->transform.local_position().x, 120);
  EXPECT_EQ(row->transform.local_scale(), Vec3(0.8f, 0.8f, 0));

  // The Escape step switches the screens at once and starts the pop-in of the screen gone back to.
  // That is why the sequence is looked for with no wait in between, and why the wait comes before
  // the next control is clicked.
  Tap("escape");
  EXPECT_FALSE(Active("Canvas/LevelsScreen"));
  EXPECT_TRUE(Active("Canvas/ChapterSelected"));
  EXPECT_TRUE(Active("Canvas/ChapterSelected/Items"));
  EXPECT_TRUE(menu->IsSequenceRunning("DoOpenTheMenu"));
  Seconds(kPopInDone);

  Click("Canvas/BackButton");
  EXPECT_FALSE(Active("Canvas/ChapterSelected"));
  EXPECT_TRUE(Active("Canvas/ChapterScreen"));
  Seconds(kPopInDone);

  Tap("escape");
  EXPECT_FALSE(Active("Canvas/ChapterScreen"));
  EXPECT_TRUE(Active("Canvas/MainFace"));
  EXPECT_FALSE(Active("Canvas/BackButton"));
  // Coming back to the title face undoes both changes made for the level list: the row leaves x
  // 120 for its own place, and its scale goes from 0.8 back to 1.
  EXPECT_FLOAT_EQ(row->transform.local_position().x, menu->trophy_row_pos());
  EXPECT_EQ(row->transform.local_scale(), Vec3(1, 1, 0));
  Seconds(kPopInDone);
  EXPECT_TRUE(Active("Canvas/MainFace/Items/Play"));

  // On the title face with no panel open, Escape changes nothing.
  Tap("escape");
  EXPECT_TRUE(Active("Canvas/MainFace/Items/Play"));
  EXPECT_FALSE(Active("Canvas/ChapterScreen"));
  // A running pop-in here would mean that the title face had been opened a second time, with its
  // items hidden and shown again.
  EXPECT_FALSE(menu->IsSequenceRunning("DoOpenTheMenu"));
}

TEST_F(MenuTest, BackClosesTheSidePanelsButTheCoinMessage) {
  Load();
  Click("Canvas/MainFace/Items/Credits");
  EXPECT_TRUE(Active("Canvas/Credits"));
  // Credits is open through its own control; the other six are switched on directly so that all
  // seven show together. A single Escape has to close six of them and leave the coin message.
  for (const char* path : {"Canvas/OptionsScreen", "Canvas/MoreGames", "Canvas/TrophyMessage",
                           "Canvas/FoodTrophyMessage", "Canvas/CoinTrophyMessage", "Canvas/NewGameConfirm"})
    Obj(path)->SetActive(true);
  Tap("escape");
  for (const char* path : {"Canvas/Credits", "Canvas/OptionsScreen", "Canvas/MoreGames", "Canvas/TrophyMessage",
                           "Canvas/FoodTrophyMessage", "Canvas/NewGameConfirm"})
    EXPECT_FALSE(Active(path)) << path;
  EXPECT_TRUE(Active("Canvas/CoinTrophyMessage"));
  EXPECT_TRUE(Active("Canvas/MainFace"));
  EXPECT_TRUE(menu->clickAudio->IsPlaying());
}

TEST_F(MenuTest, PanelsOpenAndCloseWithTheirOwnControls) {
  Load();
  Click("Canvas/MainFace/Items/Settings");
  EXPECT_TRUE(Active("Canvas/OptionsScreen"));
  Click("Canvas/OptionsScreen/Panel/Close");
  EXPECT_FALSE(Active("Canvas/OptionsScreen"));
  Click("Canvas/MainFace/Items/Credits");
  Click("Canvas/Credits/Panel/Close");
  EXPECT_FALSE(Active("Canvas/Credits"));
  Click("Canvas/MainFace/Items/MoreGames");
  Click("Canvas/MoreGames/Panel/Close");
  EXPECT_FALSE(Active("Canvas/MoreGames"));
  EXPECT_TRUE(Active("Canvas/MainFace"));
}

TEST_F(MenuTest, PopInShowsTheItemsOneAfterAnother) {
  Load();
  menu->OpenTheMenu(MainMenu::kChapterListScreen);
  SceneObject* first = Obj("Canvas/ChapterScreen/Items/Chapter1");
  SceneObject* second = Obj("Canvas/ChapterScreen/Items/Chapter2");
  SceneObject* last = Obj("Canvas/ChapterScreen/Items/Chapter5");
  // The test switches the screen object on itself. What is checked next is the work of
  // OpenTheMenu: it swaps the two Items groups and hides the single items before the pop-in
  // starts.
  Obj("Canvas/ChapterScreen")->SetActive(true);
  EXPECT_TRUE(Obj("Canvas/ChapterScreen/Items")->active_self());
  EXPECT_FALSE(Obj("Canvas/MainFace/Items")->active_self());
  EXPECT_FALSE(first->active_self());

  Seconds(0.25f);  // 0.15 s wait, then the first item shows small
  EXPECT_TRUE(first->active_self());
  // An item appears at 1/1.2, about 0.833 of its size, and is then scaled back to 1.
  EXPECT_NEAR(ScaleX(first), 1 / 1.2f, 1e-5f);
  EXPECT_FALSE(second->active_self());
  Seconds(0.15f);  // grown back at 0.35 s
  EXPECT_NEAR(ScaleX(first), 1, 1e-5f);
  EXPECT_FALSE(second->active_self());
  Seconds(0.15f);  // the second shows at 0.475 s
  EXPECT_TRUE(second->active_self());
  EXPECT_FALSE(last->active_self());
  // Brings the total to 1.95 s. With the spacing of the first two items, 0.475 - 0.15 = 0.325 s,
  // the fifth shows at about 0.15 + 4 x 0.325 = 1.45 s and is full size 0.2 s later, so the
  // sequence has ended by now.
  Seconds(1.4f);
  EXPECT_TRUE(last->active_self());
  EXPECT_NEAR(ScaleX(last), 1, 1e-5f);
  EXPECT_FALSE(menu->IsSequenceRunning("DoOpenTheMenu"));
}

TEST_F(MenuTest, AnInterruptedPopInLeavesNoItemShrunk) {
  Load();
  Obj("Canvas/ChapterScreen")->SetActive(true);
  menu->OpenTheMenu(MainMenu::kChapterListScreen);
  SceneObject* first = Obj("Canvas/ChapterScreen/Items/Chapter1");
  Seconds(0.25f);
  // The interruption has to fall while the item is small. At full size the checks after it would
  // prove nothing, so the test stops here if the timing has moved.
  ASSERT_NEAR(ScaleX(first), 1 / 1.2f, 1e-5f);
  // No frame runs between this call and the checks, so opening another screen must itself give the
  // shrunk item its size back and hide it. Nothing later in the cancelled sequence could do it.
  menu->OpenTheMenu(MainMenu::kTitleScreen);
  EXPECT_NEAR(ScaleX(first), 1, 1e-5f);
  EXPECT_FALSE(first->active_self());
  EXPECT_FALSE(Obj("Canvas/ChapterScreen/Items")->active_self());
  Seconds(kPopInDone);
  for (const char* name : {"Play", "Settings", "Credits", "MoreGames", "Exit"}) {
    SceneObject* item = Obj(std::string("Canvas/MainFace/Items/") + name);
    EXPECT_TRUE(item->active_self()) << name;
    EXPECT_NEAR(ScaleX(item), 1, 1e-5f) << name;
  }
}

TEST_F(MenuTest, ItemsOnShowRockAboutTheXAxis) {
  Load();
  SceneObject* play = Obj("Canvas/MainFace/Items/Play");
  SceneObject* chapter = Obj("Canvas/ChapterScreen/Items/Chapter1");
  // Forward at once, back at 0.35 s, forward at 0.7 s, back at 1.05 s, and again from 1.4 s.
  struct Step {
    // Counted from the load, not from the step before. The samples lie between the turns, which
    // come every 0.35 s, so a frame more or less does not change the expected angle.
    float until;
    float degrees;
  } steps[] = {{0.2f, 25}, {0.5f, 0}, {0.9f, 25}, {1.2f, 0}, {1.5f, 25}, {1.8f, 0}};
  float now = 0;
  for (const Step& s : steps) {
    // Seconds takes a duration, so the absolute times become differences: 0.2, then 0.3, then 0.4
    // s.
    Seconds(s.until - now);
    now = s.until;
    EXPECT_FLOAT_EQ(play->transform.local_rotation().x, s.degrees) << "at " << now;
    EXPECT_FLOAT_EQ(play->transform.local_rotation().z, 0);
  }
  // The chapter screen is not open, so its items must stay level while the title face rocks.
  EXPECT_FLOAT_EQ(chapter->transform.local_rotation().x, 0);
  EXPECT_TRUE(menu->IsSequenceRunning("RotateThemWell"));
}

TEST_F(MenuTest, PressFeedbackShrinksAControlWhileHeld) {
  Load();
  SceneObject* play = Obj("Canvas/MainFace/Items/Play");
  // Hold and unhold are queued, so each needs a frame before its effect on the scale can be read.
  engine->ui().QueueHold("Canvas/MainFace/Items/Play");
  Frames(1);
  EXPECT_NEAR(ScaleX(play), 1 / 1.1f, 1e-5f);
  engine->ui().QueueUnhold("Canvas/MainFace/Items/Play");
  Frames(1);
  EXPECT_NEAR(ScaleX(play), 1, 1e-5f);
  EXPECT_TRUE(Active("Canvas/MainFace"));
}

}  // namespace
}  // namespace grapnel::testing
