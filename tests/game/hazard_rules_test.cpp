// The shared hazard rules: when a hazard may hurt the hero, and which contact is a hook hit.
#include <gtest/gtest.h>

#include "game/hazard_rules.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {
namespace {

TEST(HazardRules, OnlyAnUnprotectedHeroOfAnUnwonLevelMayBeHurt) {
  struct Case {
    bool won, damagable, immoral, may_hurt;
  };
  const Case cases[] = {
      {false, true, false, true},   // in play
      {true, true, false, false},   // the level is won
      {false, false, false, false}, // respawn protection
      {false, true, true, false},   // invulnerable ability
      {true, false, true, false},
  };
  for (const Case& c : cases) {
    HeroHazardState hero;
    hero.GameWon = c.won;
    hero.Damagable = c.damagable;
    hero.Immoral = c.immoral;
    EXPECT_EQ(MayHurtHero(hero), c.may_hurt) << c.won << c.damagable << c.immoral;
  }
}

TEST(HazardRules, AHookHitNeedsTheNameTheComponentAndAMovingHook) {
  Engine engine(EngineOptions{});
  SceneObject* hook = engine.scene().CreateObject("Hook");
  SceneObject* other = engine.scene().CreateObject("Wall");
  HeroHazardState moving, still;
  still.HookStoppedNow = true;

  EXPECT_TRUE(HasHookName(*hook));
  EXPECT_FALSE(HasHookName(*other));
  EXPECT_TRUE(IsHookHit(*hook, true, moving));
  EXPECT_FALSE(IsHookHit(*hook, true, still));   // a still hook hits nothing
  EXPECT_FALSE(IsHookHit(*hook, false, moving)); // the name alone is not the hook head
  EXPECT_FALSE(IsHookHit(*other, true, moving)); // nor is the component under another name
}

}  // namespace
}  // namespace grapnel
