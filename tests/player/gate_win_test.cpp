// The hero's wins: through a gate (he shrinks into it) and by a goal elsewhere (his win line), the
// level time they store, the win screen, and the game's win when the next scene is the menu.
#include <gtest/gtest.h>

#include <string>

#include "hero_fixture.h"
#include "game/store_keys.h"
#include "platform/store.h"

namespace grapnel::testing {
namespace {

constexpr const char* kLevelKey = "LevelTime";
constexpr const char* kChapterKey = "ChapterLevel";

class GateWin : public HeroTest {
 protected:
  void LoadWinLevel(const std::string& next_level = "Level2") {
    Load({.extra_objects = R"({"name": "Win", "active": false}, {"name": "Face"})"});
    hero->NextLevel = next_level;
    manager->WinScreen = Find("Win");
    manager->MainFace = Find("Face");
    manager->WhichLevelTimer = kLevelKey;
    manager->ChapterName = kChapterKey;
    manager->NumberLevel = 2;
    manager->GoTimer = true;
    manager->Timerr = 7;
    hero->dil2->text = "left over";
  }
  bool WinScreenShown() { return Find("Win")->active_self() && !Find("Face")->active_self(); }
  Store& store() { return engine().store(); }
};

TEST_F(GateWin, HeroShrinksIntoTheGateAndTheWinScreenFollows) {
  LoadWinLevel();
  Point(Vec3(3, 0, 0));
  Tap(Vec3(3, 0, 0));  // facing right, hook out
  ASSERT_TRUE(hook->active_self());

  manager->Timerr = 7;
  hero->GateWin();
  // At once: the win is booked and the shrink starts from the current scale.
  EXPECT_TRUE(hero->GameWon);
  EXPECT_TRUE(hero->GateWinning);
  EXPECT_FALSE(hook->active_self());
  EXPECT_EQ(hero->downx, 1);
  EXPECT_EQ(hero->downy, 1);
  EXPECT_FALSE(manager->GoTimer);
  EXPECT_FLOAT_EQ(store().GetFloat(kLevelKey), 7);
  EXPECT_EQ(store().GetInt(kChapterKey), 3);

  Seconds(2.2f);
  EXPECT_TRUE(hero->SpriteHolder->active_self());
  EXPECT_NEAR(hero->SpriteHolder->transform.local_scale().x, 1 - 2.2f / 2.5f, 1e-3f);
  Tap(Vec3(3, 0, 0));  // no throw while shrinking
  EXPECT_FALSE(hook->active_self());
  Frames(2);  // 2.25 s: at a tenth of his size he is gone
  EXPECT_FALSE(hero->SpriteHolder->active_self());
  EXPECT_FALSE(WinScreenShown());

  Seconds(0.25f);
  EXPECT_TRUE(WinScreenShown());
  EXPECT_EQ(hero->dil2->text, "");
  EXPECT_EQ(store().GetInt(kGameWonKey), 0);
}

TEST_F(GateWin, DisablingTheGateWinningStopsTheShrinkButNotTheWin) {
  LoadWinLevel();
  Point(Vec3(3, 0, 0));
  Frames(1);
  hero->GateWin();
  hero->DisableGateWinning();
  Seconds(1);
  EXPECT_EQ(hero->SpriteHolder->transform.local_scale().x, 1);
  Seconds(1.55f);
  EXPECT_TRUE(WinScreenShown());
}

TEST_F(GateWin, WinLineIsTypedAfterASecondAndHeldForFour) {
  LoadWinLevel();
  hero->CallWin();
  EXPECT_TRUE(hero->GameWon);
  EXPECT_EQ(hero->dil2->text, "");
  EXPECT_FALSE(manager->GoTimer);
  EXPECT_FLOAT_EQ(store().GetFloat(kLevelKey), 7);
  EXPECT_EQ(store().GetInt(kChapterKey), 3);

  Seconds(0.95f);
  EXPECT_EQ(hero->dil2->text, "");
  Seconds(0.15f);
  EXPECT_EQ(hero->dil2->text, "end0");  // friend 0's win line, 0.02 s a character
  Seconds(3.85f);
  EXPECT_FALSE(WinScreenShown());
  Seconds(0.2f);
  EXPECT_TRUE(WinScreenShown());
  EXPECT_EQ(hero->dil2->text, "");
}

TEST_F(GateWin, DontTimeSetLeavesTheLevelTimeToTheBoss) {
  for (bool dont : {false, true}) {
    LoadWinLevel();
    hero->DontTimeSet = dont;
    hero->CallWin();
    Seconds(6);
    EXPECT_EQ(store().GetFloat(kLevelKey), dont ? 0.0f : 7.0f) << dont;
    EXPECT_EQ(manager->GoTimer, dont) << dont;
    EXPECT_TRUE(WinScreenShown()) << dont;
    EXPECT_EQ(store().GetInt(kChapterKey), 3) << dont;  // the unlock happens all the same
  }
}

TEST_F(GateWin, OnlyTheLevelBeforeTheMenuWinsTheGame) {
  struct Case {
    bool gate;
    const char* next;
    int won;
  };
  const Case cases[] = {{true, "MainMenu", 1}, {true, "Level2", 0}, {false, "MainMenu", 1}, {false, "Level2", 0}};
  for (const Case& c : cases) {
    LoadWinLevel(c.next);
    store().SetInt(kGameWonKey, 0);
    c.gate ? hero->GateWin() : hero->CallWin();
    EXPECT_EQ(store().GetInt(kGameWonKey), 0);  // written with the win screen, not before
    Seconds(6);
    EXPECT_TRUE(WinScreenShown());
    EXPECT_EQ(store().GetInt(kGameWonKey), c.won) << c.gate << " " << c.next;
  }
}

TEST_F(GateWin, AHitAfterTheWinIsIgnored) {
  LoadWinLevel();
  hero->CallWin();
  hero->KillPlayer();  // an explosion does not test GameWon itself
  EXPECT_TRUE(hero->object().active_self());
  Seconds(6);
  EXPECT_TRUE(WinScreenShown());
}

TEST_F(GateWin, WinsWithoutALevelManagerStillRun) {
  Load({.with_manager = false});
  Point(Vec3(3, 0, 0));
  Frames(1);
  hero->GateWin();
  hero->CallWin();
  Seconds(6);
  EXPECT_TRUE(hero->GameWon);
  EXPECT_FALSE(hero->SpriteHolder->active_self());
}

}  // namespace
}  // namespace grapnel::testing
