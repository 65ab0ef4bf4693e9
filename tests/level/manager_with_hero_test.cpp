// The level manager with the real hero rig: a hit through the hero's KillPlayer, the respawn
// protection, the opening by keys up to play, and a revive that refills the friend's ability.
#include <gtest/gtest.h>

#include "enemies/register_enemies.h"
#include "level/manager.h"
#include "level_fixture.h"
#include "platform/ui/ui_image.h"
#include "player/player.h"
#include "player/register_player.h"

namespace grapnel::testing {
namespace {

// Runs the manager and the hero together in a scene built from text, so that hits, respawns, the
// opening and a revive pass through both classes. SetUp wires them to each other by object id, and
// the tests then act on one side, step the frames and read the result on the other. Manager and
// hero are reached through their static handles, which are filled once the scene is loaded. The
// helper here builds a JSON list of seven equal lines for the talker, so whichever of them is
// spoken has a known length and the timings can be worked out.
std::string Lines(const char* text) {
  std::string out = "[";
  for (int i = 0; i < 7; ++i) out += std::string(i ? "," : "") + "\"" + text + "\"";
  return out + "]";
}

class WithHeroTest : public LevelTest {
 protected:
  // The base SetUp comes first because it provides the engine. The classes must be registered
  // before the text is loaded, since the loader creates components by class name. The hero refers
  // to "#lm" although that object comes later in the list, so references may point forward. The
  // pull control gets its press and release bindings here, both passing the lever as the argument.
  void SetUp() override {
    LevelTest::SetUp();
    RegisterPlayerClasses(ClassRegistry::Global());
    RegisterEnemyClasses(ClassRegistry::Global());  // the rig's damage triggers
    std::string text = R"({"objects": [
      {"name": "Talker", "components": [{"class": "AnimalTalker", "StartTalk": )" + Lines("Hi") +
                       R"(, "EndTalk": )" + Lines("Bye") + R"(, "AnrgyTalk": )" + Lines("Hey") +
                       R"(, "PuzzleDialouge": )" + Lines("Done") + R"(}]},
      {"id": "hero", "template": "HeroRig", "name": "Player", "position": [2, 1],
       "components": [{"class": "Player", "WinScreen": "#lm/Canvas/Loading"}]},
      {"id": "lm", "template": "LevelManager", "name": "LevelManager",
       "components": [{"class": "Manager", "Playerr": "#hero", "CamFollow": "#hero",
                       "TimerInfo": false, "Timer": 1}],
       "set": {"Canvas/HUD/Pull": {"components": [{"class": "Button",
         "onPress": [{"target": "#hero", "class": "Player", "operation": "CallThePull",
                      "argument": "#lm/Canvas/HUD/Pull/Lever"}],
         "onRelease": [{"target": "#hero", "class": "Player", "operation": "CallThePull2",
                        "argument": "#lm/Canvas/HUD/Pull/Lever"}]}]}}}]})";
    std::string error;
    ASSERT_TRUE(engine->loader().LoadSceneText("HeroLevel", text, "HeroLevel", &error)) << error;
    manager = Manager::manage.get();
    hero = Player::ply.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(hero, nullptr);
    Frames(1);
  }
  Player* hero = nullptr;
};

// The delays add up from the hit: by 2.05 s the life is gone and the hero is back at the
// checkpoint but still inactive, by 3.05 s he is active and protected, and by 5.1 s he can be hurt
// again. The second hit falls inside the protection, so the lives stay at 4.
TEST_F(WithHeroTest, HitRespawnsTheHeroProtectedAtTheCheckpoint) {
  ASSERT_EQ(manager->Lives, 5);  // friend 0
  // Moved away from the checkpoint first, or the return to (2, 1, 0) would prove nothing.
  hero->transform().SetPosition({7, 3, 0});
  hero->KillPlayer();
  EXPECT_FALSE(hero->object().active_self());
  Seconds(2.05f);
  EXPECT_EQ(manager->Lives, 4);
  EXPECT_TRUE(SamePosition(hero->transform().position(), Vec3(2, 1, 0)));
  EXPECT_FALSE(hero->object().active_self());
  Seconds(1);
  EXPECT_TRUE(hero->object().active_self());
  EXPECT_FALSE(hero->Damagable);
  hero->KillPlayer();  // ignored while protected
  Seconds(2.05f);
  EXPECT_TRUE(hero->Damagable);
  EXPECT_EQ(manager->Lives, 4);
}

// The same key does three different things in turn: it closes the info screen, goes on to the
// opening dialogue, and skips that dialogue into play.
TEST_F(WithHeroTest, KeysLeadFromTheInfoScreenIntoPlay) {
  Seconds(1.3f);
  ASSERT_TRUE(manager->charcterSelected);  // the hero selected friend 0 at level start
  Tap("space");
  EXPECT_TRUE(manager->screen_closed());
  Tap("space");
  EXPECT_TRUE(manager->following());
  EXPECT_TRUE(manager->DialougeSkip);
  EXPECT_FALSE(hero->WaitforStart);
  Tap("space");
  // WaitforStart reads the other way round from its name: it is false during the opening and
  // becomes true when play begins.
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_TRUE(Active("Canvas/HUD/Pull"));
  EXPECT_TRUE(hero->AbilltyButton->object().active_self());
  float before = manager->Timerr;
  Seconds(1);
  EXPECT_NEAR(manager->Timerr - before, 1, 0.02f);

  // The scene's binding of the pull control reaches the hero.
  engine->ui().QueueHold(kRoot + "Canvas/HUD/Pull");
  // The queued hold is delivered in this frame. The binding calls the hero with the lever, which
  // is how it ends up in moveIt.
  Frames(1);
  EXPECT_TRUE(hero->PullNowHook);
  EXPECT_EQ(hero->moveIt.get(), Obj("Canvas/HUD/Pull/Lever"));
  engine->ui().QueueUnhold(kRoot + "Canvas/HUD/Pull");
  Frames(1);
  EXPECT_FALSE(hero->PullNowHook);
}

TEST_F(WithHeroTest, TheOpeningLineEndsByItselfAndOpensPlay) {
  Seconds(1.3f);
  // No key is pressed in this test, so the dialogue has to run out by its own clock rather than be
  // skipped.
  manager->CloseScreen();
  Seconds(1.05f);
  ASSERT_TRUE(manager->following());
  // "Hi": two characters of 0.05 s, then 2.5 s.
  Seconds(2.7f);
  // The line is over after 2.6 s, so the 2.7 s waited leave a tenth of a second to spare.
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_FALSE(manager->DialougeSkip);
  EXPECT_FALSE(Active("Canvas/SkipButton"));
}

TEST_F(WithHeroTest, ReviveRefillsTheFriendsAbility) {
  // With one life left, a single hit leads to death instead of a respawn, and the ability starts
  // at 0 so that the refill to 5 shows.
  manager->Lives = 1;
  hero->haveAbillty = 0;
  hero->KillPlayer();
  Seconds(3.1f);
  ASSERT_TRUE(manager->Dead);
  manager->OpenReviveMenu();
  Click("Canvas/MoreAbility/Panel/FreeReviveButton");
  EXPECT_TRUE(hero->object().active_self());
  EXPECT_EQ(manager->Lives, 1);
  EXPECT_EQ(hero->haveAbillty, 5);
  // A revived hero comes back protected, just as after a respawn.
  EXPECT_FALSE(hero->Damagable);
}

}  // namespace
}  // namespace grapnel::testing
