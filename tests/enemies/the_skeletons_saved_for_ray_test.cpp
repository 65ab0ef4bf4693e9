// The line-of-sight skeleton: it notices the hero only when its line from the Head reaches his
// body first, jumps (down on the ceiling, in a random direction when flying), chases while it
// sees him, turns its head toward him, and calms down when he dies or something is in the way.
#include <gtest/gtest.h>

#include "enemies/the_skeletons_saved_for_ray.h"
#include "platform/anim/animator.h"
#include "platform/physics/body.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr float kCheck = 0.5f;

/// A bare line-of-sight skeleton "Seer" at (3, y) without gravity, its Head and picture holder;
/// with `wall`, a solid wall stands between it and the hero at the origin.
std::string SeerScene(float y, const std::string& fields, bool wall = false) {
  return R"({"id": "seer", "name": "Seer", "position": [3, )" + std::to_string(y) + R"(], "components": [
      {"class": "Body", "type": "dynamic", "gravityScale": 0, "fixedRotation": true},
      {"class": "BoxArea", "size": [0.3, 0.3]},
      {"class": "Animator"},
      {"class": "TheSkeletonsSavedForRay", "TheParent": "#seer", "SpriteHolder": "#seerHolder", "Head": "#seerHead",
       "rb": "#seer", "Anima": "#seer", "CheckTheTarget": 0.5, "Speed": 1, "jumpPower": 2, "Radius": 5,
       "RadiusAttack": 4)" + (fields.empty() ? "" : ", " + fields) + R"(}],
     "children": [{"id": "seerHolder", "name": "Holder"}, {"id": "seerHead", "name": "Head", "position": [0, 0.1]}]})" +
         (wall ? R"(, {"name": "Wall", "position": [1.5, 0], "components": [{"class": "BoxArea", "size": [0.4, 8]}]})" : "");
}

class SkeletonRayTest : public ObjectSceneTest {
 protected:
  void LoadScene(const std::string& objects) {
    LoadWith(objects);
    seer = &Get<TheSkeletonsSavedForRay>("Seer");
  }
  Vec2 Velocity() const { return seer->rb->velocity(); }
  bool Anim(const char* name) const { return seer->Anima->GetBool(name); }

  TheSkeletonsSavedForRay* seer = nullptr;
};

TEST_F(SkeletonRayTest, JumpsAndChasesOnlyAlongAClearLineOfSight) {
  struct Case {
    const char* fields;
    bool wall;
    bool engages;
    float vertical_sign;  // of the jump; 0: a flyer's push in a random direction
    float facing;
  };
  const Case cases[] = {
      {"", false, true, 1, -1},
      {R"("Upside": true)", false, true, -1, 1},
      {R"("FlyingEnemy": true)", false, true, 0, -1},
      {"", true, false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fields << (c.wall ? " behind a wall" : ""));
    LoadScene(SeerScene(0, c.fields, c.wall));
    Seconds(kCheck + 0.05f);
    ASSERT_TRUE(seer->ryy);
    EXPECT_EQ(seer->ryy->name, c.wall ? "Wall" : "Player");
    EXPECT_EQ(seer->Inside, c.engages);
    EXPECT_EQ(Anim("Inside"), c.engages);
    EXPECT_EQ(Anim("Attack"), c.engages) << "he is within RadiusAttack";
    EXPECT_EQ(seer->SpriteHolder->transform.local_scale().x, c.facing) << "faces a near hero, seen or not";
    const Vec2 v = Velocity();
    if (!c.engages) {
      EXPECT_FLOAT_EQ(v.Length(), 0);
      continue;
    }
    if (c.vertical_sign != 0) {
      EXPECT_GT(v.y * c.vertical_sign, 1);
    } else {
      const Vec2 d = seer->jumpFlyDir;
      EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1) << "one of the four directions";
      EXPECT_GT(v.Length(), 1);
    }
    // The chase, horizontal for a walker: the push is cancelled to see the step alone.
    seer->rb->SetVelocity({0, 0});
    const Vec3 at = seer->transform().position();
    Seconds(0.2f);
    const Vec3 now = seer->transform().position();
    EXPECT_NEAR(at.x - now.x, 0.2f, 0.03f);
  }
}

TEST_F(SkeletonRayTest, HeadTiltsTowardAHeroAboveLessThanHisElevation) {
  LoadScene(SeerScene(-3, ""));
  Frames(1);
  // The hero is up and to the left: the head, mirrored by the picture, tilts clockwise.
  const float tilt = Obj("Seer/Head").transform.rotation();
  EXPECT_LT(tilt, -5);
  EXPECT_GT(tilt, -45);
  EXPECT_GT(FlattenedLookTilt({1, 1}), 5);
  EXPECT_NEAR(FlattenedLookTilt({1, 1}), -FlattenedLookTilt({-1, 1}), 1e-4f);
  EXPECT_FLOAT_EQ(FlattenedLookTilt({1, 0}), 0);
}

TEST_F(SkeletonRayTest, DeadHeroCalmsItAndAFlyerJumpsOnce) {
  LoadScene(SeerScene(0, R"("FlyingEnemy": true, "jumpPower": 0)"));
  Seconds(kCheck + 0.05f);
  ASSERT_TRUE(seer->Inside);
  seer->rb->SetVelocity({0, 0});
  hero->KillOnce = true;
  Seconds(0.1f);
  EXPECT_TRUE(seer->PushOne);
  const float jump = Velocity().y;
  EXPECT_GT(jump, 1);
  Seconds(kCheck);
  EXPECT_FLOAT_EQ(Velocity().y, jump) << "one jump only";
  EXPECT_FALSE(Anim("Inside"));
  EXPECT_FALSE(Anim("Attack"));
}

TEST_F(SkeletonRayTest, MissingHeadPictureAndBodyLeaveItLookingFromItsRoot) {
  LoadScene(SeerScene(0, R"("Head": null, "SpriteHolder": null, "rb": null, "Anima": null)"));
  Seconds(kCheck + 0.5f);
  ASSERT_TRUE(seer->ryy);
  EXPECT_EQ(seer->ryy->name, "Player");
  EXPECT_TRUE(seer->Inside);
}

}  // namespace
}  // namespace grapnel::testing
