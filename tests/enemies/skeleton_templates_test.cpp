// The shipped skeleton templates placed in a level with a floor and a ceiling: the archer's arrow
// flies to the hero and kills him, the sword and the flying skull kill on touch, walkers patrol
// (the ceiling walker upside down), the boss's pursuer chases from afar, the guard is a door guard,
// and the lookout engages only a hero it can see.
#include <gtest/gtest.h>

#include "enemies/skeleton_weapon.h"
#include "enemies/the_skeletons.h"
#include "enemies/the_skeletons_saved_for_ray.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// A floor under the hero (its top at y -2.5) and a ceiling over him (its underside at 2.5).
const char* kRoom = R"(
  {"name": "Floor", "position": [0, -3], "components": [{"class": "BoxArea", "size": [300, 1]}]},
  {"name": "Ceiling", "position": [0, 3], "components": [{"class": "BoxArea", "size": [300, 1]}]})";

class SkeletonTemplatesTest : public ObjectSceneTest {
 protected:
  /// The room with `objects`; the hero stands at `hero_at`, as low as the skeletons on the floor.
  void LoadRoom(const std::string& objects, Vec3 hero_at = {0, -1.8f, 0}) {
    LoadWith(std::string(kRoom) + "," + objects);
    hero->object().transform.SetPosition(hero_at);
  }
  bool HeroHit() const { return hero->KillOnce; }
};

TEST_F(SkeletonTemplatesTest, ArchersArrowFliesToTheHeroKillsHimAndBreaks) {
  LoadRoom(R"({"template": "SkeletonArcher", "name": "Archer", "position": [5, -1.8]})");
  bool saw_arrow = false;
  for (int i = 0; i < 180 && !HeroHit(); ++i) {
    Frames(1);
    saw_arrow = saw_arrow || CountLive("SkeletonArrow") > 0;
  }
  EXPECT_TRUE(saw_arrow);
  EXPECT_TRUE(HeroHit()) << "an arrow reached the hero within 3 s";
  Frames(2);
  EXPECT_EQ(CountLive("SkeletonArrow"), 0) << "the arrow broke on him";
}

TEST_F(SkeletonTemplatesTest, SwordAndFlyingSkullKillTheHeroOnTouch) {
  struct Case {
    const char* object;
    const char* skeleton;
    bool bursts;
  };
  const Case cases[] = {
      {R"({"template": "Skeleton", "name": "Skeleton", "position": [3, -1.8]})", "Skeleton", false},
      {R"({"template": "SkeletonFlyer", "name": "SkeletonFlyer", "position": [3, 0.5]})", "SkeletonFlyer", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skeleton);
    LoadRoom(c.object);
    Ref<SceneObject> skeleton = &Obj(c.skeleton);
    for (int i = 0; i < 300 && !HeroHit(); ++i) Frames(1);
    EXPECT_TRUE(HeroHit());
    Frames(2);
    EXPECT_EQ(!skeleton || skeleton->destroyed(), c.bursts);
    EXPECT_EQ(CountLive("DeathPuff"), c.bursts ? 1 : 0) << "the skull's death effect";
  }
}

TEST_F(SkeletonTemplatesTest, WalkersPatrolThePursuerChasesAndTheGuardIsADoorGuard) {
  LoadRoom(R"(
    {"template": "SkeletonWalker", "name": "Walker", "position": [30, -1.8]},
    {"template": "SkeletonCeilingWalker", "name": "CeilingWalker", "position": [-30, 1.6]},
    {"template": "SkeletonGuard", "name": "GuardPost", "position": [60, -1.8]},
    {"template": "SkeletonPursuer", "name": "Pursuer", "position": [12, 0],
     "components": [{"class": "TheSkeletons", "TheTarget": "#hero", "thePlayerr": "#hero"}]})",
           {0, 0, 0});
  SceneObject& walker = Obj("Walker/Skeleton");
  SceneObject& ceiling = Obj("CeilingWalker/Skeleton");
  SceneObject& pursuer = Obj("Pursuer");
  auto& guard = Get<TheSkeletons>("GuardPost/Guard");
  EXPECT_TRUE(guard.BowEnemy);
  EXPECT_EQ(guard.swordTrigger.get(), &Obj("GuardPost/Guard/SpriteHolder/Sword"));
  EXPECT_NE(guard.swordTrigger->GetComponent<SkeletonWeapon>(), nullptr);

  Seconds(1.5f);  // the first check at 0.8 s starts the patrol
  EXPECT_LT(walker.transform.position().x, 29) << "on its way to PointA";
  EXPECT_NEAR(walker.transform.position().y, -1.85f, 0.1f) << "standing on the floor";
  EXPECT_LT(ceiling.transform.position().x, -31) << "walking the ceiling";
  EXPECT_GT(ceiling.transform.position().y, 1.75f) << "held up against the ceiling";
  EXPECT_LT(Get<TheSkeletons>("CeilingWalker/Skeleton").SpriteHolder->transform.local_scale().y, 0) << "upside down";
  Seconds(2);
  EXPECT_LT(Distance2D(pursuer.transform.position(), {0, 0, 0}), 10.5f) << "closing in from beyond its Radius";
  EXPECT_FALSE(HeroHit());

  // The boss's death takes its minions with a puff each.
  Get<TheSkeletons>("Pursuer").DestroyThis();
  Frames(1);
  EXPECT_EQ(CountLive("Pursuer"), 0);
  EXPECT_EQ(CountLive("DeathPuff"), 1);
}

TEST_F(SkeletonTemplatesTest, LookoutEngagesOnlyAHeroInSight) {
  LoadRoom(R"(
    {"template": "SkeletonLookout", "name": "Seeing", "position": [4, -1.8]},
    {"template": "SkeletonLookout", "name": "Blind", "position": [-4, -1.8]},
    {"name": "Pillar", "position": [-2, 0], "components": [{"class": "BoxArea", "size": [0.5, 4]}]})");
  Seconds(0.9f);
  EXPECT_TRUE(Get<TheSkeletonsSavedForRay>("Seeing").Inside);
  EXPECT_FALSE(Get<TheSkeletonsSavedForRay>("Blind").Inside);
  ASSERT_TRUE(Get<TheSkeletonsSavedForRay>("Blind").ryy);
  EXPECT_EQ(Get<TheSkeletonsSavedForRay>("Blind").ryy->name, "Pillar");
}

}  // namespace
}  // namespace grapnel::testing
