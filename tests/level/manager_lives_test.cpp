// Lives, the death sequence and its timing, the death screen, the free revive, the free ability
// refill, and the survival countdown's give-back at a death.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "enemies/register_enemies.h"
#include "level/manager.h"
#include "level_fixture.h"
#include "platform/ui/ui_text.h"

namespace grapnel::testing {
namespace {

class LivesTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterEnemyClasses(ClassRegistry::Global());
  }
  /// What the hero does at a fatal hit: tell the manager, then hide.
  void Hit() {
    manager->PlayerDead();
    Hero().SetActive(false);
  }
  std::string LivesLabel() { return Obj("Canvas/HUD/Lives/Value")->GetComponent<UiText>()->text; }
};

TEST_F(LivesTest, DeathWithLivesLeftRespawnsAtTheCheckpointAfterThreeSeconds) {
  Load();
  manager->Lives = 3;
  manager->GoTimer = true;
  Frames(1);
  Hero().transform.SetPosition({9, 4, 0});  // moved since the level start
  Hit();
  EXPECT_FALSE(manager->GoTimer);

  Seconds(1.95f);
  EXPECT_EQ(manager->Lives, 3);
  Seconds(0.1f);  // 2 s after the hit
  EXPECT_EQ(manager->Lives, 2);
  EXPECT_EQ(LivesLabel(), "2");
  EXPECT_TRUE(SamePosition(Hero().transform.position(), Vec3(2, 1, 0)));
  EXPECT_FALSE(Hero().active_self());
  EXPECT_FALSE(manager->Dead);

  Seconds(0.9f);
  EXPECT_FALSE(Hero().active_self());
  Seconds(0.1f);  // 3 s after the hit
  EXPECT_TRUE(Hero().active_self());
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_FALSE(Active("Canvas/DeathScreen"));
}

TEST_F(LivesTest, LastLifeOpensTheDeathScreenAndNoRespawnFollows) {
  Load();
  manager->Lives = 1;
  Frames(1);
  Hit();
  Seconds(2.05f);
  EXPECT_EQ(manager->Lives, 0);
  EXPECT_TRUE(manager->Dead);
  EXPECT_TRUE(Active("Canvas/DeathScreen"));
  EXPECT_TRUE(SamePosition(Hero().transform.position(), Vec3(2, 1, 0)));
  Seconds(3);
  EXPECT_FALSE(Hero().active_self());
  EXPECT_FALSE(manager->GoTimer);

  // A further hit while dead changes nothing.
  manager->PlayerDead();
  Seconds(3);
  EXPECT_EQ(manager->Lives, 0);
}

TEST_F(LivesTest, FreeReviveGivesExactlyOneLifeOncePerAttempt) {
  Load();
  manager->Lives = 1;
  Frames(1);
  Hit();
  Seconds(3.1f);
  ASSERT_TRUE(manager->Dead);

  Click("Canvas/DeathScreen/Panel/Revive");
  EXPECT_TRUE(Active("Canvas/MoreAbility"));
  EXPECT_TRUE(Active("Canvas/MoreAbility/Panel/FreeReviveButton"));
  EXPECT_TRUE(Active("Canvas/MoreAbility/Panel/FreeReviveTxt"));
  EXPECT_FALSE(Active("Canvas/MoreAbility/Panel/FreeButton"));
  EXPECT_FALSE(Active("Canvas/MoreAbility/Panel/FreeTxt"));

  Click("Canvas/MoreAbility/Panel/FreeReviveButton");
  EXPECT_TRUE(manager->revive_used());
  EXPECT_EQ(manager->Lives, 1);
  EXPECT_EQ(LivesLabel(), "1");
  EXPECT_FALSE(manager->Dead);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_TRUE(Hero().active_self());
  EXPECT_FALSE(Active("Canvas/DeathScreen"));
  EXPECT_FALSE(Active("Canvas/MoreAbility"));
  EXPECT_FALSE(Obj("Canvas/DeathScreen/Panel/Revive")->active_self());

  // Dead again: the second free revive only closes the panel and resumes time.
  Hit();
  Seconds(3.1f);
  ASSERT_TRUE(manager->Dead);
  manager->OpenReviveMenu();
  engine->time.set_scale(0);
  manager->FreeRevive();
  EXPECT_TRUE(manager->Dead);
  EXPECT_EQ(manager->Lives, 0);
  EXPECT_FALSE(Hero().active_self());
  EXPECT_FALSE(Active("Canvas/MoreAbility"));
  EXPECT_EQ(engine->time.scale(), 1);
}

TEST_F(LivesTest, FreeAbilityRefillResumesTimeOnce) {
  Load();
  Frames(1);
  // The hero opens the refill panel and holds the game when the uses run out.
  Obj("Canvas/MoreAbility")->SetActive(true);
  engine->time.set_scale(0);
  Click("Canvas/MoreAbility/Panel/FreeButton");
  EXPECT_TRUE(manager->AbOnceGet);
  EXPECT_FALSE(Active("Canvas/MoreAbility"));
  EXPECT_EQ(engine->time.scale(), 1);

  Obj("Canvas/MoreAbility")->SetActive(true);
  engine->time.set_scale(0);
  manager->FreeRewardAbility();
  EXPECT_TRUE(Active("Canvas/MoreAbility"));
  EXPECT_EQ(engine->time.scale(), 0);
}

TEST_F(LivesTest, GetLiveHasNoUpperLimit) {
  Load();
  manager->Lives = 5;
  manager->GetLive();
  manager->GetLive();
  EXPECT_EQ(manager->Lives, 7);
  EXPECT_EQ(LivesLabel(), "7");
}

TEST_F(LivesTest, ThePauseHoldsTheDeathSequence) {
  Load();
  manager->Lives = 3;
  Frames(1);
  Hit();
  Tap("escape");
  Seconds(5);
  EXPECT_EQ(manager->Lives, 3);
  Tap("escape");
  Seconds(2.05f);
  EXPECT_EQ(manager->Lives, 2);
}

struct BossCase {
  float seconds_left_at_death;
  float seconds_left_after;
};

class BossDeathTest : public LivesTest, public ::testing::WithParamInterface<BossCase> {};

TEST_P(BossDeathTest, EachDeathGivesBackTenSecondsUpToSixty) {
  Load(R"(, "Boss": "#boss")", R"(, {"id": "boss", "name": "Boss", "components": [{"class": "enemy", "enabled": false, "Target": true}]})");
  manager->Lives = 3;
  manager->lastLevel = true;
  float run = 60 - GetParam().seconds_left_at_death;
  Frames(static_cast<int>(run / 0.05f + 0.5f), 0.05f);
  ASSERT_NEAR(manager->survival_time_left(), GetParam().seconds_left_at_death, 0.01f);

  Hit();
  EXPECT_FALSE(manager->lastLevel);
  EXPECT_NEAR(manager->survival_time_left(), GetParam().seconds_left_after, 0.01f);
  EXPECT_TRUE(dynamic_cast<enemy&>(*manager->Boss).bouncing());  // the pursuer turns away laughing

  // The countdown is held through the death and runs again after the respawn.
  Seconds(3.05f);
  EXPECT_TRUE(manager->lastLevel);
  EXPECT_NEAR(manager->survival_time_left(), GetParam().seconds_left_after, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Countdown, BossDeathTest,
                         ::testing::Values(BossCase{5, 15}, BossCase{55, 60}, BossCase{30, 40}));

}  // namespace
}  // namespace grapnel::testing
