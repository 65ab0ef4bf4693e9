// The exploding eye: it sinks, explodes after its time or on the hero's touch, kills the hero and
// tosses skeletons within its radius; the hook breaks it without a blast.
#include <gtest/gtest.h>

#include "enemies/eye_of_evils.h"
#include "enemies/the_skeletons.h"
#include "platform/physics/body.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// An eye at (x, 0) that does not sink, with a 0.2 trigger circle and `fields` on its EyeOfEvils;
/// "Boom" and "Puff" are its effect templates.
std::string EyeScene(float x, const std::string& fields) {
  return R"({"id": "eye", "name": "Eye", "position": [)" + std::to_string(x) + R"(, 0], "components": [
      {"class": "CircleArea", "radius": 0.2, "isTrigger": true},
      {"class": "EyeOfEvils", "speed": -1, "ImpactEffect": "#boom", "deathEffect": "#puff", )" + fields + R"(}]},
    {"id": "boom", "name": "Boom", "active": false}, {"id": "puff", "name": "Puff", "active": false})";
}

class EyeOfEvilsTest : public ObjectSceneTest {
 protected:
  void LoadEye(float x, const std::string& fields) {
    LoadWith(EyeScene(x, fields));
    eye = &Get<EyeOfEvils>("Eye").object();
  }
  /// A skeleton with a dynamic body and a solid box at `where`.
  Body* Skeleton(Vec3 where) {
    SceneObject* o = scene().CreateObject("Skeleton");
    o->transform.SetPosition(where);
    Body* body = o->AddComponent<Body>();
    body->type = "dynamic";
    body->gravity_scale = 0;
    o->AddComponent<BoxArea>()->size = {0.5f, 0.5f};
    o->AddComponent<TheSkeletons>()->enabled = false;  // only the toss moves it
    return body;
  }
  /// Clones of an effect the scene holds (inactive) as the original.
  int Spawned(const std::string& name) { return CountLive(name) - 1; }
  bool Gone() const { return !eye || eye->destroyed(); }
  bool HeroDead() const { return hero->KillOnce; }

  Ref<SceneObject> eye;
};

TEST_F(EyeOfEvilsTest, ExplodesAtItsTimeKillingTheHeroAndTossingSkeletonsInItsRadius) {
  LoadEye(1.5f, R"("TimeToExplode": 1, "Radius": 2)");
  Body* near = Skeleton({2.5f, 1, 0});
  Body* far = Skeleton({6, 0, 0});
  Seconds(0.9f);
  EXPECT_FALSE(Gone());
  EXPECT_FALSE(HeroDead());
  Seconds(0.2f);
  EXPECT_TRUE(Gone());
  EXPECT_TRUE(HeroDead());
  EXPECT_EQ(Spawned("Boom"), 1);
  EXPECT_EQ(Spawned("Puff"), 0);
  EXPECT_GT(near->velocity().y, 0) << "tossed up";
  EXPECT_EQ(far->velocity(), Vec2{});
}

TEST_F(EyeOfEvilsTest, TheHerosTouchSetsItOffAtOnceUnlessHeIsInvulnerable) {
  for (bool invulnerable : {false, true}) {
    SCOPED_TRACE(invulnerable ? "invulnerable" : "hurtable");
    LoadEye(3, R"("TimeToExplode": 2, "Radius": 1.5)");
    Body* skeleton = Skeleton({3, 1, 0});
    hero->Immoral = invulnerable;
    MoveHero({2.8f, 0, 0});
    EXPECT_EQ(Gone(), !invulnerable);
    EXPECT_EQ(HeroDead(), !invulnerable);
    // The invulnerable hero's eye still explodes at its time, leaves him alive and tosses the skeleton.
    Seconds(2);
    EXPECT_TRUE(Gone());
    if (invulnerable) {
      EXPECT_FALSE(HeroDead());
    }
    EXPECT_EQ(Spawned("Boom"), 1);
    EXPECT_GT(skeleton->velocity().y, 0);
  }
}

TEST_F(EyeOfEvilsTest, TheHookBreaksItWithoutABlastEvenWhenStill) {
  LoadEye(1.5f, R"("TimeToExplode": 0.5, "Radius": 3)");
  hero->HookStoppedNow = true;
  hook->SetActive(true);
  MoveTo(*hook, {1.5f, 0, 0}, 2);
  EXPECT_TRUE(Gone());
  Seconds(1);
  EXPECT_EQ(Spawned("Puff"), 1);
  EXPECT_EQ(Spawned("Boom"), 0);
  EXPECT_FALSE(HeroDead());
}

TEST_F(EyeOfEvilsTest, SinksAlongItsDownAxisAtItsSpeedPlusUpTo2) {
  LoadEye(5, R"("TimeToExplode": 10, "Radius": 1)");
  auto& component = Get<EyeOfEvils>("Eye");
  EXPECT_GE(component.speed, -1);
  EXPECT_LE(component.speed, 1);
  eye->transform.SetRotation(90);  // down is now +x
  const float speed = component.speed;
  Seconds(1);
  EXPECT_NEAR(eye->transform.position().x, 5 + speed, 0.03f);
}

TEST_F(EyeOfEvilsTest, ARadiusAtOrBelowZeroReachesNothing) {
  LoadEye(0.8f, R"("TimeToExplode": 0.2, "Radius": -1)");
  Seconds(0.5f);
  EXPECT_TRUE(Gone());
  EXPECT_FALSE(HeroDead());
}

}  // namespace
}  // namespace grapnel::testing
