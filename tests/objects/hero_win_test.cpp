// The hero's win by a goal elsewhere (a freed friend, a boss): the win line, the level time unless
// a boss stored it already, the win panel, and the game's won flag after its last level.
#include <gtest/gtest.h>

#include "game/store_keys.h"
#include "platform/render/text_label.h"
#include "platform/store.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr const char* kLevelTimeKey = "TestLevelTime";
constexpr float kRunTime = 12.5f;

class HeroWinTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith("");
    win = scene().CreateObject("WinPanel");
    face = scene().CreateObject("MainFace");
    win->SetActive(false);
    manager->WinScreen = win;
    manager->MainFace = face;
    manager->WhichLevelTimer = kLevelTimeKey;
    manager->ChapterTotalTime = "TestChapterTime";
    manager->ChapterName = "TestChapter";
    manager->Timerr = kRunTime;
    manager->GoTimer = true;
  }
  SceneObject* win = nullptr;
  SceneObject* face = nullptr;
};

TEST_F(HeroWinTest, DontTimeSetKeepsTheWinLineFromStoringTheLevelTime) {
  struct Case {
    bool dont_time_set;
    float stored;
    bool timer_runs;
  };
  for (Case c : {Case{false, kRunTime, false}, Case{true, 0, true}}) {
    SCOPED_TRACE(c.dont_time_set);
    SetUp();
    hero->DontTimeSet = c.dont_time_set;
    hero->CallWin();
    EXPECT_TRUE(hero->GameWon);
    EXPECT_FLOAT_EQ(engine().store().GetFloat(kLevelTimeKey), c.stored);
    EXPECT_EQ(manager->GoTimer, c.timer_runs);
  }
}

TEST_F(HeroWinTest, WinLineIsTypedThenThePanelShowsAndTheLastLevelMarksTheGameWon) {
  for (const char* next : {"Level2", "MainMenu"}) {
    SCOPED_TRACE(next);
    SetUp();
    hero->NextLevel = next;
    hero->CallWin();
    Seconds(1.2f);
    EXPECT_EQ(hero->dil2->text, hero->Talk2);
    EXPECT_FALSE(win->active_self());
    Seconds(4.2f);
    EXPECT_TRUE(win->active_self());
    EXPECT_FALSE(face->active_self());
    EXPECT_TRUE(hero->dil2->text.empty());
    EXPECT_EQ(engine().store().GetInt(kGameWonKey), std::string(next) == "MainMenu" ? 1 : 0);
  }
}

}  // namespace
}  // namespace grapnel::testing
