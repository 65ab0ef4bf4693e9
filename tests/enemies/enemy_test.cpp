// The walking enemy: patrol, charge, knock-back by the hook and the kill; the pursuer's chase,
// its bounce after a kill and its rage rhythm. The hero, hook and level manager are the real ones.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "platform/anim/animator.h"
#include "platform/debug_draw.h"
#include "platform/physics/body.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr float kNear = 1e-3f;

// Dynamic bodies whose areas are all triggers have no mass in the physics engine, so impulses
// would not move them: the fixture's enemies carry a small solid core to give them mass. It is
// too small to touch the hero before the trigger has killed him.
constexpr const char* kSolidCore = R"({"class": "BoxArea", "size": [0.3, 0.3]},)";

/// A walker at `pos` (a dynamic body with a 0.8 trigger box) with `fields` set on its enemy, and
/// two waypoints P1 and P2.
std::string WalkerScene(Vec3 pos, const std::string& fields, Vec3 p1, Vec3 p2 = {40, 40, 0}) {
  auto v = [](Vec3 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
  return R"({"id": "walker", "name": "Walker", "position": )" + v(pos) + R"(, "components": [
      {"class": "Body", "type": "dynamic", "gravityScale": 0, "fixedRotation": true},
      {"class": "BoxArea", "size": [0.8, 0.8], "isTrigger": true},)" + std::string(kSolidCore) + R"(
      {"class": "enemy", "rb": "#walker", "platform": "#walker", )" + fields + R"(}]},
    {"id": "p1", "name": "P1", "position": )" + v(p1) + R"(},
    {"id": "p2", "name": "P2", "position": )" + v(p2) + "}";
}

/// A pursuer at (x, 0) chasing the hero, with its bounce reference point below the hero.
std::string PursuerScene(float x, bool target_now, float speed) {
  return R"({"id": "pursuer", "name": "Pursuer", "position": [)" + std::to_string(x) + R"(, 0], "components": [
      {"class": "Body", "type": "dynamic", "gravityScale": 0, "fixedRotation": true},
      {"class": "CircleArea", "radius": 0.45, "isTrigger": true},)" + std::string(kSolidCore) + R"(
      {"class": "Animator", "controller": {"states": [{"name": "Drift"}], "start": "Drift"}},
      {"class": "enemy", "Target": true, "TargetNow": )" + std::string(target_now ? "true" : "false") +
         R"(, "rb": "#pursuer", "play": "#hero", "platform": "#pursuer", "Speed": )" + std::to_string(speed) +
         R"(, "SpawnPoint": "#spawn"}]},
    {"id": "spawn", "name": "Spawn", "position": [0, -5]})";
}

/// Keeps the circles a component draws on the debug overlay.
class CircleRecorder : public DebugDraw {
 public:
  struct Circle {
    Vec2 center;
    float radius;
  };
  void Line(Vec2, Vec2, Color) override {}
  void Circle(Vec2 center, float radius, Color) override { circles.push_back({center, radius}); }
  std::vector<struct Circle> circles;
};

class EnemyTest : public ObjectSceneTest {
 protected:
  void LoadScene(const std::string& objects) {
    LoadWith(objects);
    if (SceneObject* w = scene().Find("Walker")) walker = w->GetComponent<enemy>();
    if (SceneObject* p = scene().Find("Pursuer")) pursuer = p->GetComponent<enemy>();
  }
  Vec3 Pos(const enemy* e) const { return e->transform().position(); }
  Vec2 Velocity(const enemy* e) const { return e->rb->velocity(); }
  bool HeroAlive() const { return hero->object().active_in_hierarchy(); }
  /// The hero's hook head, active, entering `where`.
  void HookAt(Vec3 where) {
    hook->SetActive(true);
    MoveTo(*hook, where, 2);
  }

  enemy* walker = nullptr;
  enemy* pursuer = nullptr;
};

TEST_F(EnemyTest, PatrolWithOneWaypointGoesThereAndStays) {
  LoadScene(WalkerScene({3, 3, 0}, R"("Points": ["#p1"], "Speed": 2)", {6, 3, 0}));
  Seconds(0.5f);
  EXPECT_NEAR(Pos(walker).x, 4, 0.05f);
  EXPECT_NEAR(walker->transform().rotation(), 90, kNear) << "the underside faces the waypoint";
  Seconds(2);
  EXPECT_TRUE(SamePosition(Pos(walker), {6, 3, 0}));
  EXPECT_EQ(walker->count(), 0);
  EXPECT_EQ(walker->current_point(), scene().Find("P1"));
  Seconds(1);
  EXPECT_TRUE(SamePosition(Pos(walker), {6, 3, 0}));
}

TEST_F(EnemyTest, PatrolVisitsTheWaypointsInOrderAndLoops) {
  LoadScene(WalkerScene({3, 3, 0}, R"("Points": ["#p1", "#p2"], "Speed": 2)", {6, 3, 0}, {6, 5, 0}));
  Seconds(1.6f);  // P1 is 1.5 s away
  EXPECT_EQ(walker->count(), 1);
  EXPECT_EQ(walker->current_point(), scene().Find("P2"));
  Seconds(1.0f);  // P2 reached at 2.5 s
  EXPECT_EQ(walker->count(), 0);
  EXPECT_NEAR(Pos(walker).y, 4.8f, 0.05f) << "on its way back to the first";
  EXPECT_NEAR(Pos(walker).x, 6, kNear);
}

TEST_F(EnemyTest, ChargesTheHeroInItsRadiusAndResumesItsPatrolWhenHeLeavesOrDies) {
  LoadScene(WalkerScene({2.5f, 0, 0}, R"("Points": ["#p1"], "Speed": 0.5, "EnemyTargets": true, "radius": 2)",
                        {2.5f, 6, 0}));
  Frames(10);
  EXPECT_FALSE(walker->charging()) << "the hero at 2.5 is out of the radius";

  // Near: the walker turns to him and comes closer, faster than it walks.
  MoveHero({1, Pos(walker).y, 0}, 1);
  Vec3 before = Pos(walker);
  Seconds(0.5f);
  EXPECT_TRUE(walker->charging());
  EXPECT_NEAR(walker->transform().rotation(), -90, 0.5f);
  EXPECT_NEAR(before.x - Pos(walker).x, 0.5f * 1.25f * 0.5f, 0.03f);

  // He leaves the radius: the patrol goes on toward the same waypoint.
  MoveHero({-6, 0, 0}, 1);
  Frames(1);
  EXPECT_FALSE(walker->charging());
  before = Pos(walker);
  Seconds(0.5f);
  EXPECT_GT(Pos(walker).y, before.y + 0.2f);

  // He comes back and is caught; the next frame the patrol resumes.
  MoveHero(Pos(walker) + Vec3(-1, 0, 0), 1);
  for (int i = 0; i < 120 && HeroAlive(); ++i) Frames(1);
  ASSERT_FALSE(HeroAlive()) << "contact kills";
  Frames(1);
  EXPECT_FALSE(walker->charging());
  EXPECT_EQ(walker->current_point(), scene().Find("P1"));
  before = Pos(walker);
  Seconds(0.5f);
  EXPECT_GT(Pos(walker).y, before.y + 0.2f);
}

TEST_F(EnemyTest, DrawsItsChargeRadiusAroundItselfWhereverItWalks) {
  LoadScene(WalkerScene({3, 3, 0}, R"("Points": ["#p1"], "Speed": 2, "radius": 2.5)", {6, 3, 0}));
  Seconds(0.5f);
  CircleRecorder overlay;
  walker->DescribeDebug(overlay);
  ASSERT_EQ(overlay.circles.size(), 1u);
  EXPECT_NEAR(overlay.circles[0].center.x, Pos(walker).x, kNear);
  EXPECT_NEAR(overlay.circles[0].center.y, 3, kNear);
  EXPECT_FLOAT_EQ(overlay.circles[0].radius, 2.5f);
}

TEST_F(EnemyTest, WithoutEnemyTargetsItNeverChargesNorFlinchesButStillKills) {
  LoadScene(WalkerScene({1.5f, 0, 0}, R"("Points": ["#p1"], "Speed": 0.5, "radius": 3, "pushPower": 5)", {1.5f, 6, 0}));
  Frames(5);
  EXPECT_FALSE(walker->charging());
  HookAt(Pos(walker));
  EXPECT_FALSE(walker->knocked_back());
  EXPECT_EQ(Velocity(walker), Vec2{});
  hook->SetActive(false);

  MoveTo(walker->object(), {0, 0, 0}, 2);
  EXPECT_FALSE(HeroAlive());
}

TEST_F(EnemyTest, HookHitDuringAChargeDriftsItForTwoSecondsAndASecondHitRestartsThem) {
  LoadScene(WalkerScene({2, 0, 0}, R"("Points": ["#p1"], "Speed": 0.5, "EnemyTargets": true, "radius": 30, "pushPower": 0.2)",
                        {2, -20, 0}));
  Frames(2);
  ASSERT_TRUE(walker->charging());

  HookAt(Pos(walker));
  EXPECT_TRUE(walker->knocked_back());
  EXPECT_GT(Velocity(walker).x, 0) << "pushed away from the hero";
  const Vec2 drift = Velocity(walker);
  const float height = Pos(walker).y;
  hook->SetActive(false);

  // Neither charge nor patrol steer it: it keeps the impulse's velocity and stays charging.
  Seconds(1.5f);
  EXPECT_EQ(Velocity(walker), drift);
  EXPECT_TRUE(walker->charging());
  EXPECT_NEAR(Pos(walker).y, height + drift.y * 1.5f, 0.01f) << "no patrol toward the waypoint below";

  HookAt(Pos(walker));
  hook->SetActive(false);
  Seconds(1.0f);  // 2.5 s after the first hit
  EXPECT_TRUE(walker->knocked_back());
  Seconds(1.1f);
  EXPECT_FALSE(walker->knocked_back());
  EXPECT_EQ(Velocity(walker), Vec2{});
  const Vec3 before = Pos(walker);
  Frames(10);
  EXPECT_LT(Pos(walker).x, before.x) << "the charge resumes";
}

TEST_F(EnemyTest, StillHookDoesNotKnockBack) {
  LoadScene(WalkerScene({2, 0, 0}, R"("Points": ["#p1"], "Speed": 0.5, "EnemyTargets": true, "radius": 30, "pushPower": 2)",
                        {2, -20, 0}));
  hero->HookStoppedNow = true;
  HookAt(Pos(walker));
  EXPECT_FALSE(walker->knocked_back());
}

TEST_F(EnemyTest, InvulnerableHeroIsNeitherChargedNorKilledAndThePursuerWaits) {
  LoadScene(WalkerScene({1.5f, 0, 0}, R"("Points": ["#p1"], "Speed": 0.5, "EnemyTargets": true, "radius": 3)", {1.5f, 6, 0}) +
            "," + PursuerScene(-4, true, 2));
  hero->Immoral = true;
  Frames(5);
  EXPECT_FALSE(walker->charging());
  const Vec3 pursuer_at = Pos(pursuer);
  MoveTo(walker->object(), {0, 0, 0}, 5);
  EXPECT_TRUE(HeroAlive());
  EXPECT_FALSE(hero->KillOnce);
  Seconds(1);
  EXPECT_TRUE(SamePosition(Pos(pursuer), pursuer_at));

  // Touching the pursuer does not set off its bounce either.
  MoveTo(pursuer->object(), {0, 0, 0}, 5);
  EXPECT_FALSE(pursuer->bouncing());
  EXPECT_TRUE(HeroAlive());
}

TEST_F(EnemyTest, PursuerKillsBouncesOnceAndWaitsForTheEndOfTheDamagePause) {
  LoadScene(PursuerScene(3, true, 2));
  manager->Boss = pursuer;
  hero->Chapter1Boss = true;
  auto* anima = pursuer->GetComponent<Animator>();

  for (int i = 0; i < 150 && HeroAlive(); ++i) Frames(1);
  ASSERT_FALSE(HeroAlive());
  EXPECT_FALSE(pursuer->TargetNow);
  EXPECT_TRUE(pursuer->bouncing());
  EXPECT_TRUE(anima->GetBool("Laugh"));
  const Vec2 bounce = Velocity(pursuer);
  EXPECT_EQ(bounce.x, 0);
  EXPECT_GT(bounce.y, 0) << "above its spawn point it bounces up";

  Seconds(1);
  pursuer->CallOperation("ForBoss");  // a second contact during the bounce
  Frames(2);
  EXPECT_EQ(Velocity(pursuer), bounce);

  Seconds(2.1f);  // the bounce is over, the hero is back but protected
  EXPECT_FALSE(pursuer->bouncing());
  EXPECT_FALSE(anima->GetBool("Laugh"));
  EXPECT_EQ(Velocity(pursuer), Vec2{});
  EXPECT_TRUE(HeroAlive());
  const Vec3 waiting = Pos(pursuer);
  Seconds(1.5f);
  EXPECT_TRUE(SamePosition(Pos(pursuer), waiting)) << "no chase during the damage pause";

  Seconds(0.6f);
  EXPECT_TRUE(pursuer->TargetNow);
  Frames(5);
  EXPECT_FALSE(SamePosition(Pos(pursuer), waiting));
}

TEST_F(EnemyTest, PursuerRagesAtDoubleSpeedForOneSecondEveryTenSeconds) {
  LoadScene(PursuerScene(40, true, 1));
  Seconds(9.5f);
  EXPECT_FALSE(pursuer->so_fast());
  float x = Pos(pursuer).x;
  Seconds(0.4f);
  EXPECT_NEAR(x - Pos(pursuer).x, 0.4f, 0.03f);

  Seconds(0.3f);  // 10.2 s
  EXPECT_TRUE(pursuer->so_fast());
  x = Pos(pursuer).x;
  Seconds(0.4f);
  EXPECT_NEAR(x - Pos(pursuer).x, 0.8f, 0.03f);
  Seconds(0.5f);  // 11.1 s
  EXPECT_FALSE(pursuer->so_fast());
  Seconds(9.3f);  // 20.4 s
  EXPECT_TRUE(pursuer->so_fast());
}

TEST_F(EnemyTest, KillRestartsTheRageRhythm) {
  LoadScene(PursuerScene(40, false, 1));
  Seconds(5);
  pursuer->ForBoss();
  Seconds(5.5f);  // 10.5 s: the old rhythm would rage now
  EXPECT_FALSE(pursuer->so_fast());
  Seconds(5);  // 15.5 s
  EXPECT_TRUE(pursuer->so_fast());
}

}  // namespace
}  // namespace grapnel::testing
