// The hanging enemy: it drops when a hurtable hero is within its radius, hides 1.75 s later,
// rests 5 s, and only then watches again.
#include <gtest/gtest.h>

#include "enemies/handing_enemy.h"
#include "platform/anim/animator.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// A hanging enemy at (0, 3) with radius 4; its rope and body animators count the triggers.
const char* kHanging = R"(
  {"id": "hangHolder", "name": "Holder", "position": [0, 3], "children": [
     {"id": "rope", "name": "Rope", "components": [{"class": "Animator", "controller": {
        "states": [{"name": "Up"}, {"name": "Down"}], "start": "Up",
        "transitions": [{"from": "Any", "to": "Down", "trigger": "DoRope"}]}}]},
     {"id": "enemy", "name": "Enemy", "components": [
        {"class": "Animator", "controller": {
           "states": [{"name": "Still"}, {"name": "Hanging"}, {"name": "Drop"}], "start": "Still",
           "transitions": [{"from": "Still", "to": "Hanging", "bool": "Rope", "value": true},
                           {"from": "Any", "to": "Drop", "trigger": "DoTheRope"}]}},
        {"class": "HandingEnemy", "holderofAll": "#hangHolder", "TheRope": "#rope", "TheEnemy": "#enemy", "Radius": 4}]}]})";

class HandingEnemyTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith(kHanging);
    hanging = &Get<HandingEnemy>("Holder/Enemy");
  }
  std::string EnemyState() { return Get<Animator>("Holder/Enemy").current_state(); }
  HandingEnemy* hanging = nullptr;
};

TEST_F(HandingEnemyTest, DropsNearTheHeroHidesAfter1_75sAndRests5s) {
  Frames(2);
  EXPECT_EQ(EnemyState(), "Hanging");
  MoveHero({0, 0, 0}, 1);
  Seconds(0.2f);
  ASSERT_TRUE(hanging->dropped());
  EXPECT_EQ(EnemyState(), "Drop");
  EXPECT_EQ(Get<Animator>("Holder/Rope").current_state(), "Down");

  Seconds(1.8f);
  EXPECT_FALSE(hanging->dropped());
  EXPECT_TRUE(hanging->resting());
  // The hero stays below it: no second drop before 6.75 s after the first.
  Seconds(4.7f);
  EXPECT_FALSE(hanging->dropped());
  Seconds(0.5f);
  EXPECT_TRUE(hanging->dropped());
}

TEST_F(HandingEnemyTest, StaysUpForAFarWonDeadOrInvulnerableHero) {
  struct Case {
    const char* what;
    Vec3 hero_at;
    void (*set)(Player&);
  };
  const Case cases[] = {
      {"far", {0, -1.5f, 0}, [](Player&) {}},
      {"won", {0, 0, 0}, [](Player& p) { p.GameWon = true; }},
      {"dead", {0, 0, 0}, [](Player& p) { p.KillOnce = true; }},
      {"invulnerable", {0, 0, 0}, [](Player& p) { p.Immoral = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.set(*hero);
    hero->object().transform.SetPosition(c.hero_at);
    Seconds(1);
    EXPECT_FALSE(hanging->dropped());
  }
}

}  // namespace
}  // namespace grapnel::testing
