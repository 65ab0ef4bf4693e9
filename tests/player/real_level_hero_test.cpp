// The hero in the shipped levels: friend choice through the info screen's own controls, the
// shrink ability and the hook, and riding the Sandbox's moving platform.
#include "tests/app/real_level.h"

#include "objects/level_gate.h"
#include "platform/transform.h"

namespace grapnel::testing {
namespace {

const std::string kPlay = "LevelManager/Canvas/InfoScreen/Panel/Play";

// Closing the info screen with its play control applies the chosen friend as the keys do.
TEST_F(RealLevel, ThePlayControlAppliesTheChosenFriend) {
  Load("C1Level1");
  Seconds(1.3f);
  Click(kFriendPages + "Regular/Friend4");
  Click(kPlay);
  EXPECT_FALSE(Active("LevelManager/Canvas/InfoScreen"));
  EXPECT_EQ(hero()->OurAnimal, 4);
  EXPECT_FLOAT_EQ(hero()->HookSpeed, 12.0f);
  EXPECT_EQ(manager()->Lives, 2);
  EXPECT_EQ(manager()->OrginalLives, 2);
  EXPECT_EQ(hero()->haveAbillty, 2);
  EXPECT_FLOAT_EQ(hero()->FanPushPower, 9.0f);
}

// Friend 1 shrinks the hero while the hook still hangs on him (no throw yet this level); the
// hook he throws is full size, during the shrink and after it, with its chain.
TEST_F(RealLevel, TheShrunkHeroThrowsAFullSizeHook) {
  Open("Sandbox", 1);
  Player* h = hero();
  Click(kAbilityButton);
  ASSERT_TRUE(h->DoingIt);
  ASSERT_NEAR(h->transform().lossy_scale().x, 1.0f / 3, 1e-4f);
  Tap({-8, 3});
  Seconds(0.5f);
  EXPECT_NEAR(h->Hook->transform.lossy_scale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(h->Chains.front()->transform.lossy_scale().y, 1.0f, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return !h->DoingIt; }, 6));
  EXPECT_NEAR(h->transform().lossy_scale().x, 1.0f, 1e-4f);
  Tap({-8, -3});
  Seconds(0.5f);
  EXPECT_NEAR(h->Hook->transform.lossy_scale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(h->Hook->transform.lossy_scale().y, 1.0f, 1e-4f);
}

// Friend 3's killing hook thrown at the Sandbox's patrolling walker (one that the hook also knocks
// back) destroys it, and the kill gives a life 3 s later.
TEST_F(RealLevel, TheKillingHookDestroysAWalkerItKnocksBack) {
  Open("Sandbox", 3);
  Player* h = hero();
  const int lives = manager()->Lives;
  Click(kAbilityButton);
  ASSERT_TRUE(h->HookKiller->active_self());
  // Aim where the walker will be when the hook gets there.
  SceneObject* walker = Obj("Walker/Enemy");
  ASSERT_NE(walker, nullptr);
  const Vec3 before = walker->transform.position();
  Frames(1);
  const Vec3 now = walker->transform.position();
  const float flight = Distance2D(now, h->transform().position()) / h->HookSpeed;
  const Vec3 aim = now + (now - before) * (flight * 60.0f);
  Tap({aim.x, aim.y});
  EXPECT_TRUE(RunUntil([&] { return Obj("Walker/Enemy") == nullptr; }, 2));
  EXPECT_NE(engine->scene().Find("DeathPuff"), nullptr);
  Seconds(3.1f);
  EXPECT_EQ(manager()->Lives, lives + 1);
}

// After a ride on the platform, by leaving it or by dying on it, the hero is back under the level
// core, so his controls keep their documented paths.
class PlatformRide : public RealLevel, public ::testing::WithParamInterface<bool> {};

TEST_P(PlatformRide, EndsWithTheHeroBackUnderTheLevelCore) {
  const bool die_on_it = GetParam();
  Open("Sandbox", 3);
  Player* h = hero();
  SceneObject* core = Obj("LevelManager");
  ASSERT_EQ(h->transform().parent(), core);
  Tap({-2.5f, 4});
  ASSERT_TRUE(RunUntil([&] { return h->HookOn; }, 2));
  Key("space");
  ASSERT_TRUE(RunUntil([&] { return h->transform().parent() && h->transform().parent()->name == "Platformer"; }, 3));
  if (die_on_it) {
    h->KillPlayer();
    Seconds(3.2f);  // the respawn at the checkpoint
    ASSERT_TRUE(h->object().active_self());
  } else {
    Tap({2, -5});
    ASSERT_TRUE(RunUntil([&] { return h->HookOn; }, 2));
    Key("space");
    ASSERT_TRUE(RunUntil([&] { return !h->PlayerGo; }, 3));
  }
  EXPECT_EQ(h->transform().parent(), core);
  Seconds(2.1f);  // past the protection after a respawn
  Click(kAbilityButton);
  EXPECT_TRUE(h->DoingIt);
}

INSTANTIATE_TEST_SUITE_P(Sandbox, PlatformRide, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("DyingOnIt") : std::string("LeavingIt"); });

}  // namespace
}  // namespace grapnel::testing

namespace grapnel::testing {
namespace {

// A throw at the open exit from just short of it wins: the hook passes through the exit's area
// to the wall behind, and the pull carries the hero into the exit on the way.
TEST_F(RealLevel, AThrowAtTheOpenExitFromCloseByWins) {
  Open("Sandbox");
  ASSERT_NE(Obj("ExitGate/Gate"), nullptr);
  Obj("ExitGate/Gate")->GetComponent<LevelGate>()->GateIsOpen = true;
  hero()->transform().SetPosition(Vec3(4.4f, 0, 0));
  Frames(1);
  Tap({6, 0});
  ASSERT_TRUE(RunUntil([&] { return hero()->HookOn; }, 1.0f));
  EXPECT_GT(hero()->Hook->transform.position().x, 6.6f) << "past the exit's area";
  Key("space");
  EXPECT_TRUE(RunUntil([&] { return hero()->GameWon; }, 1.5f));
}

}  // namespace
}  // namespace grapnel::testing
