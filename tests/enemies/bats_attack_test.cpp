// The attacking bat: the chase (within its radius or anywhere), the clinging hold that freezes the
// hero's pull, the hook's knock-back, and the ways a clinging bat lets the hero go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/bats_attack.h"
#include "platform/engine.h"
#include "platform/physics/body.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// An attacking bat at (x, 0): a dynamic body with a trigger circle and a small solid core (all
/// trigger areas would give it no mass for the knock-back), `fields` set on its BatsAttack.
std::string BatScene(float x, const std::string& fields) {
  return R"({"id": "bat", "name": "Bat", "position": [)" + std::to_string(x) + R"(, 0], "components": [
      {"class": "Body", "type": "dynamic", "gravityScale": 0, "fixedRotation": true},
      {"class": "CircleArea", "radius": 0.3, "isTrigger": true}, {"class": "BoxArea", "size": [0.1, 0.1]},
      {"class": "BatsAttack", "rb": "#bat", "Speed": 2, "Stopdis": 0.7)" + (fields.empty() ? "" : ", " + fields) + "}]}";
}

class BatsAttackTest : public ObjectSceneTest {
 protected:
  void LoadBat(float x, const std::string& fields) {
    LoadWith(BatScene(x, fields));
    bat = &Get<BatsAttack>("Bat");
    bat_object = &bat->object();
  }
  float X() const { return bat->transform().position().x; }

  BatsAttack* bat = nullptr;
  Ref<SceneObject> bat_object;
};

TEST_F(BatsAttackTest, ChasesWithinItsRadiusOrEverywhere) {
  struct Case {
    bool on_radius;
    float radius;
    bool chases;
  };
  for (const Case c : {Case{true, 3, false}, Case{true, 6, true}, Case{false, 3, true}}) {
    SCOPED_TRACE(::testing::Message() << "OnRadius " << c.on_radius << " Radius " << c.radius);
    LoadBat(5, R"("OnRadius": )" + std::string(c.on_radius ? "true" : "false") + R"(, "Radius": )" +
                   std::to_string(c.radius));
    Seconds(0.5f);
    if (c.chases)
      EXPECT_NEAR(X(), 4, 0.05f);
    else
      EXPECT_FLOAT_EQ(X(), 5);
  }
}

TEST_F(BatsAttackTest, ClingsAndFreezesThePullUntilTheHeroGetsAway) {
  LoadBat(2, "");
  Seconds(1);
  EXPECT_TRUE(bat->clinging());
  EXPECT_TRUE(hero->BatFrozen);
  EXPECT_NEAR(X(), 0.7f, 0.1f) << "it stops at its clinging distance (one step past it)";

  // The hero is carried away (a platform, say): the bat lets go and chases again.
  MoveHero({-3, 0, 0}, 1);
  EXPECT_FALSE(bat->clinging());
  EXPECT_FALSE(hero->BatFrozen);
  const float x = X();
  Frames(5);
  EXPECT_LT(X(), x);
}

TEST_F(BatsAttackTest, AnInvulnerableHeroIsNeitherChasedNorHeld) {
  LoadBat(0.5f, "");
  hero->Immoral = true;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(X(), 0.5f);
  EXPECT_FALSE(hero->BatFrozen);
  EXPECT_FALSE(bat->clinging());
}

TEST_F(BatsAttackTest, AHeroDyingInItsHoldIsReleasedAndTheBatGoes) {
  LoadBat(2, "");
  manager->Lives = 1;
  Seconds(1);
  ASSERT_TRUE(hero->BatFrozen);
  hero->KillPlayer();
  Seconds(2.1f);  // the last life is gone: the level manager's Dead
  EXPECT_TRUE(manager->Dead);
  EXPECT_FALSE(hero->BatFrozen);
  EXPECT_TRUE(!bat_object || bat_object->destroyed());
}

// A bat that goes in any other way while it holds the hero (its SelfDestroy time, a damage
// trigger, a boss clearing the scene) lets him go too, or he could never pull again.
TEST_F(BatsAttackTest, ABatThatGoesWhileClingingReleasesTheHero) {
  LoadBat(1.5f, R"("SelfDestroy": 1.5)");
  Seconds(1);
  ASSERT_TRUE(hero->BatFrozen);
  Seconds(0.6f);
  EXPECT_TRUE(!bat_object || bat_object->destroyed());
  EXPECT_FALSE(hero->BatFrozen);
}

TEST_F(BatsAttackTest, TheMovingHookKnocksItAwayFor0_2125sAndAStillHookDoesNot) {
  LoadBat(2, R"("pushPower": 0.1)");
  Seconds(1);
  ASSERT_TRUE(bat->clinging());
  hero->HookStoppedNow = true;
  hook->SetActive(true);
  MoveTo(*hook, bat->transform().position(), 2);
  EXPECT_FALSE(bat->knocked_back()) << "a still hook";
  hook->SetActive(false);
  Frames(2);

  hero->HookStoppedNow = false;
  hook->SetActive(true);
  MoveTo(*hook, bat->transform().position(), 2);
  ASSERT_TRUE(bat->knocked_back());
  EXPECT_GT(bat->rb->velocity().x, 0) << "away from the hero";
  hook->SetActive(false);
  Seconds(0.1f);
  EXPECT_FALSE(hero->BatFrozen) << "knocked out of reach";
  EXPECT_TRUE(bat->knocked_back());
  Seconds(0.15f);
  EXPECT_FALSE(bat->knocked_back());
  EXPECT_EQ(bat->rb->velocity(), Vec2{});
  const float x = X();
  Frames(5);
  EXPECT_LT(X(), x) << "the chase goes on";
}

TEST_F(BatsAttackTest, AboutOneKnockInFiveIsThreeTimesAsStrong) {
  LoadBat(0.7f, R"("pushPower": 0.1)");
  Area* hook_area = hook->GetComponent<Area>();
  Frames(2);  // the body has its mass once physics has seen it
  constexpr int kKnocks = 400;
  std::vector<float> speeds;
  for (int i = 0; i < kKnocks; ++i) {
    bat->transform().SetPosition({0.7f, 0, 0});
    bat->OnTriggerEnter(*hook_area);
    speeds.push_back(bat->rb->velocity().x);
  }
  const float weak = *std::min_element(speeds.begin(), speeds.end());
  ASSERT_GT(weak, 0);
  int strong = 0;
  for (float v : speeds) {
    const bool is_strong = std::abs(v - 3 * weak) < 0.01f * weak;
    EXPECT_TRUE(is_strong || std::abs(v - weak) < 0.01f * weak) << v;
    strong += is_strong;
  }
  EXPECT_GT(strong, kKnocks / 5 - 30);
  EXPECT_LT(strong, kKnocks / 5 + 30);
}

}  // namespace
}  // namespace grapnel::testing
