// The skeleton in each kind: the walker's patrol and its look ahead, the archer's shooting rhythm,
// plain skeletons and pursuers running at the hero, the flyer's burst, the calm after the hero's
// death, and bad scene data. The hero and his hook are the real ones; the skeleton is bare (no
// weapon), so what it does is its own code only.
#include <gtest/gtest.h>

#include "enemies/the_skeletons.h"
#include "platform/anim/animator.h"
#include "platform/physics/body.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr float kCheck = 0.5f;

std::string V(Vec3 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }

/// A bare skeleton "Skel" at `pos` without gravity (a small solid core gives it mass for the
/// impulses, a trigger circle meets the hook and the hero), its picture holder, and path points
/// P1 and P2; `fields` are set on its TheSkeletons.
std::string SkeletonScene(Vec3 pos, const std::string& fields, Vec3 p1 = {40, 40, 0}, Vec3 p2 = {-40, 40, 0}) {
  return R"({"id": "skel", "name": "Skel", "position": )" + V(pos) + R"(, "components": [
      {"class": "Body", "type": "dynamic", "gravityScale": 0, "fixedRotation": true},
      {"class": "BoxArea", "size": [0.3, 0.3]},
      {"class": "CircleArea", "radius": 0.4, "isTrigger": true},
      {"class": "Animator"},
      {"class": "TheSkeletons", "TheParent": "#skel", "SpriteHolder": "#skelHolder", "rb": "#skel", "Anima": "#skel",
       "CheckTheTarget": 0.5, "Speed": 1, "jumpPower": 2)" + (fields.empty() ? "" : ", " + fields) + R"(}],
     "children": [{"id": "skelHolder", "name": "Holder"}]},
    {"id": "p1", "name": "P1", "position": )" + V(p1) + R"(},
    {"id": "p2", "name": "P2", "position": )" + V(p2) + "}";
}

class SkeletonTest : public ObjectSceneTest {
 protected:
  void LoadScene(const std::string& objects) {
    LoadWith(objects);
    skel = &Get<TheSkeletons>("Skel");
    skel_object = &skel->object();
  }
  Vec3 Pos() const { return skel->transform().position(); }
  float Facing() const { return skel->SpriteHolder->transform.local_scale().x; }
  Vec2 Velocity() const { return skel->rb->velocity(); }
  bool Anim(const char* name) const { return skel->Anima->GetBool(name); }
  bool Gone() const { return !skel_object || skel_object->destroyed(); }

  TheSkeletons* skel = nullptr;
  Ref<SceneObject> skel_object;
};

TEST_F(SkeletonTest, WalkerWaitsForTheFirstCheckThenWalksItsLoopTwiceAsFastUnlessASentry) {
  struct Case {
    bool sentry;
    float distance_per_second;
  };
  for (const Case c : {Case{false, 2}, Case{true, 1}}) {
    SCOPED_TRACE(c.sentry ? "sentry" : "walker");
    LoadScene(SkeletonScene({10, 20, 0}, R"("pathEnemy": true, "points": ["#p1", "#p2"], "Radius": 2, "StandingStill": )" +
                                              std::string(c.sentry ? "true" : "false"),
                            {14, 20, 0}, {8, 20, 0}));
    EXPECT_EQ(Anim("Standing"), c.sentry);
    EXPECT_EQ(skel->point.get(), &Obj("P1"));
    EXPECT_GT(Facing(), 0) << "faces its first point from the start";
    const float size = skel->transform().local_scale().x;
    EXPECT_TRUE(size >= 0.9f && size <= 1.1f) << size;

    Seconds(kCheck - 0.1f);
    EXPECT_FLOAT_EQ(Pos().x, 10) << "no step before the first check";
    Seconds(0.1f);
    ASSERT_TRUE(skel->followPath);
    const float x0 = Pos().x;
    Seconds(1);
    EXPECT_NEAR(Pos().x - x0, c.distance_per_second, 0.06f);
    EXPECT_FALSE(skel->goingLeft);

    // Within 0.3 of P1 it turns for P2, and from there back for P1.
    Seconds(4.5f / c.distance_per_second);
    EXPECT_EQ(skel->point.get(), &Obj("P2"));
    EXPECT_LT(Facing(), 0);
    EXPECT_TRUE(skel->goingLeft);
    EXPECT_EQ(skel->numberit, 1);
    Seconds(6 / c.distance_per_second);
    EXPECT_EQ(skel->point.get(), &Obj("P1"));
    EXPECT_EQ(skel->numberit, 0);
  }
}

TEST_F(SkeletonTest, WalkerIgnoresTheHeroBehindItAndJumpsWhenItTurnsTowardHim) {
  // The walker patrols (the hero far away at its first check), heading right for P1.
  LoadScene(SkeletonScene({12, 0, 0}, R"("pathEnemy": true, "points": ["#p1", "#p2"], "Radius": 8)", {14, 0, 0}, {-30, 0, 0}));
  Seconds(kCheck + 0.1f);
  ASSERT_TRUE(skel->followPath);
  // The hero comes up behind it, well inside Radius.
  MoveHero({8, 0, 0});
  Seconds(kCheck);
  EXPECT_FALSE(skel->Inside);
  EXPECT_FLOAT_EQ(Velocity().y, 0) << "no jump at a hero behind it";
  EXPECT_TRUE(skel->followPath);

  Seconds(0.6f);  // reaches P1, turns, and the next check sees him
  EXPECT_TRUE(skel->Inside);
  EXPECT_FALSE(skel->followPath);
  EXPECT_TRUE(Anim("Inside"));
  EXPECT_GT(Velocity().y, 0) << "jumped";
  const float x = Pos().x;
  Seconds(0.2f);
  EXPECT_LT(Pos().x, x) << "runs at the hero";
  EXPECT_LT(Facing(), 0);
}

TEST_F(SkeletonTest, JumpGoesUpOrDownAndTheChaseFacesTheHeroMirroredOnTheCeiling) {
  struct Case {
    const char* fields;
    bool jumps;
    float vertical_sign;
    float facing;
  };
  const Case cases[] = {
      {R"("Radius": 5)", true, 1, -1},                       // plain
      {R"("Radius": 5, "Upside": true)", true, -1, 1},       // ceiling walker
      {R"("Radius": 5, "FlyingEnemy": true)", true, 0, -1},  // a flyer has no jump impulse
      {R"("Radius": 5, "pathEnemy": true, "points": ["#p2"], "HeInside": true)", false, 0, -1},  // a guard inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadScene(SkeletonScene({3, 0, 0}, c.fields));
    Seconds(kCheck + 0.05f);
    EXPECT_EQ(skel->Inside, c.jumps);
    if (c.vertical_sign == 0) {
      EXPECT_FLOAT_EQ(Velocity().y, 0);
    } else {
      EXPECT_GT(Velocity().y * c.vertical_sign, 1.0f);
    }
    if (!c.jumps) continue;
    Seconds(0.3f);
    EXPECT_LT(Pos().x, 3) << "runs at the hero";
    EXPECT_EQ(Facing(), c.facing);
  }
}

TEST_F(SkeletonTest, PlainSkeletonWaitsOutsideRadiusButAPursuerChasesFromAnywhere) {
  struct Case {
    const char* fields;
    bool chases;
  };
  const Case cases[] = {
      {R"("Radius": 4)", false},
      {R"("Radius": 4, "Target": true, "TheTarget": "#hero", "thePlayerr": "#hero")", true},
      {R"("Radius": 4, "Target": true, "FlyingEnemy": true, "TheTarget": "#hero", "thePlayerr": "#hero")", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    LoadScene(SkeletonScene({10, 3, 0}, c.fields));
    skel->jumpPower = 0;  // the flying pursuer's random pushes, kept from scattering it
    Seconds(2);
    EXPECT_EQ(Pos().x < 9, c.chases);
    EXPECT_FALSE(skel->Inside) << "never noticed: he is beyond Radius";
  }
  // The flying pursuer was pushed at every check in one of the four directions.
  const Vec2 d = skel->jumpFlyDir;
  EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1);
  EXPECT_TRUE(d.x == 0 || d.y == 0);
}

TEST_F(SkeletonTest, ArcherShootsOnlyAfterComingIntoRadiusAndRadiusAttackAfresh) {
  LoadScene(SkeletonScene({5, 0, 0}, R"("BowEnemy": true, "StandingStill": true, "Radius": 6, "RadiusAttack": 3,
      "ArrowPoint": "#aim")") + R"(, {"id": "aim", "name": "Aim", "position": [5, 0.5]})");
  skel->TheArrow = scene().CreateTemplate("Shot");

  // Inside Radius, outside RadiusAttack: it faces him without shooting.
  Seconds(kCheck + 0.1f);
  EXPECT_TRUE(skel->Inside);
  EXPECT_LT(Facing(), 0);
  EXPECT_FALSE(Anim("AttackBow"));
  Seconds(3);
  EXPECT_EQ(CountLive("Shot"), 0);

  // Stepping inside RadiusAttack does not start it.
  MoveHero({3, 0, 0});
  Seconds(3);
  EXPECT_EQ(CountLive("Shot"), 0);
  EXPECT_TRUE(Anim("Attack"));

  // Out of Radius and back: the first arrow 0.75 s after the check, then one every 1.5 s.
  MoveHero({-5, 0, 0});
  Seconds(kCheck + 0.1f);
  EXPECT_FALSE(skel->Inside);
  MoveHero({3, 0, 0});
  Seconds(kCheck + 0.8f);
  EXPECT_EQ(CountLive("Shot"), 1);
  EXPECT_TRUE(Anim("AttackBow"));
  Seconds(1.5f);
  EXPECT_EQ(CountLive("Shot"), 2);
  // Each arrow leaves the aim point turned toward the hero (to the left and a little down).
  const Transform& aim = Obj("Aim").transform;
  const float expected = std::atan2(0 - aim.position().y, 3 - aim.position().x) * kRadToDeg;
  EXPECT_NEAR(aim.rotation(), expected, 0.01f);
  for (auto& o : scene().objects()) {
    if (o->name == "Shot" && !o->dormant()) {
      EXPECT_NEAR(o->transform.rotation(), expected, 0.01f);
    }
  }

  // An invulnerable hero: it gives up and stops shooting.
  hero->Immoral = true;
  Seconds(kCheck + 3);
  EXPECT_EQ(CountLive("Shot"), 2);
  EXPECT_FALSE(skel->Inside);
  EXPECT_FALSE(Anim("AttackBow"));
}

TEST_F(SkeletonTest, DeadHeroCalmsTheSkeletonAndAChasingFlyerJumpsOnce) {
  LoadScene(SkeletonScene({3, 0, 0}, R"("FlyingEnemy": true, "Radius": 5, "RadiusAttack": 4)"));
  Seconds(kCheck + 0.05f);
  ASSERT_TRUE(skel->Inside);
  EXPECT_TRUE(Anim("Attack"));

  hero->KillOnce = true;
  const Vec3 at = Pos();
  Seconds(0.1f);
  EXPECT_TRUE(skel->PushOne);
  const float jump = Velocity().y;
  EXPECT_GT(jump, 1) << "one jump up";
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(Velocity().y, jump) << "and only one";
  EXPECT_NEAR(Pos().x, at.x, 0.05f) << "no chase of a dead hero";

  Seconds(kCheck);
  EXPECT_FALSE(skel->Inside);
  EXPECT_FALSE(Anim("Inside"));
  EXPECT_FALSE(Anim("Attack"));
}

TEST_F(SkeletonTest, FlyerBurstsOnTheHookEvenWhenStillAndOnTheHeroUnlessHeIsInvulnerable) {
  struct Case {
    const char* fields;
    bool by_hook;
    bool immoral;
    bool bursts;
  };
  const Case cases[] = {
      {R"("FlyingEnemy": true)", true, false, true},
      {R"("FlyingEnemy": true)", false, false, true},
      {R"("FlyingEnemy": true)", false, true, false},
      {R"("pathEnemy": true, "points": ["#p1"])", true, false, false},
      {R"("pathEnemy": true, "points": ["#p1"])", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fields << (c.by_hook ? " hook" : " hero") << (c.immoral ? " immoral" : ""));
    LoadScene(SkeletonScene({6, 6, 0}, c.fields));
    skel->deathEffect = scene().CreateTemplate("Puff");
    hero->HookAudioDestroy = scene().CreateTemplate("Crack");
    hero->Immoral = c.immoral;
    if (c.by_hook) {
      hero->HookStoppedNow = true;
      hook->SetActive(true);
      MoveTo(*hook, {6, 6, 0});
    } else {
      MoveHero({6, 6, 0});
    }
    EXPECT_EQ(Gone(), c.bursts);
    EXPECT_EQ(CountLive("Puff"), c.bursts ? 1 : 0);
    EXPECT_EQ(CountLive("Crack"), c.bursts && c.by_hook ? 1 : 0);
  }
}

TEST_F(SkeletonTest, DestroyThisLeavesTheDeathEffectWhereTheSkeletonWas) {
  LoadScene(SkeletonScene({4, 7, 0}, ""));
  skel->deathEffect = scene().CreateTemplate("Puff");
  skel->DestroyThis();
  Frames(1);
  EXPECT_TRUE(Gone());
  ASSERT_EQ(CountLive("Puff"), 1);
  for (auto& o : scene().objects()) {
    if (o->name == "Puff" && !o->dormant()) {
      EXPECT_TRUE(SamePosition(o->transform.position(), {4, 7, 0}));
    }
  }
}

TEST_F(SkeletonTest, MissingSceneDataLeavesTheSkeletonStandingWithoutFailing) {
  // No path points, no arrow or aim point, no animator, picture or body, no root, an empty entry.
  const char* cases[] = {
      R"("pathEnemy": true, "points": [], "Radius": 5)",
      R"("pathEnemy": true, "points": [null], "Radius": 5)",
      R"("BowEnemy": true, "points": [], "Radius": 5, "RadiusAttack": 5)",
      R"("Radius": 5, "Anima": null, "SpriteHolder": null, "rb": null, "TheParent": null)",
      R"("FlyingEnemy": true, "Target": true, "Radius": 5, "CheckTheTarget": 0)",
  };
  for (const char* fields : cases) {
    SCOPED_TRACE(fields);
    LoadScene(SkeletonScene({3, 0, 0}, fields));
    const Vec3 start = Pos();
    Seconds(2);
    skel->DoPath();
    skel->ChangeDIr();
    skel->SpawnArrow();
    Frames(2);
    EXPECT_FALSE(Gone());
    EXPECT_LT(Distance2D(Pos(), start), 3.5f);
  }
}

}  // namespace
}  // namespace grapnel::testing
