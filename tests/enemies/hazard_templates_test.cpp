// The shipped hazard templates placed once each in a small level: each starts in its resting
// state, and each does its part when the hero (or his hook) comes.
#include <gtest/gtest.h>

#include "enemies/bats.h"
#include "enemies/bats_attack.h"
#include "enemies/eye_of_evils.h"
#include "enemies/handing_enemy.h"
#include "enemies/spikes.h"
#include "platform/anim/animator.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// Loads one small level holding each hazard far enough from the others to be tried on its own,
// then checks them at rest and in action. Every test starts from a fresh load in the fixture's
// setup, moves the hero or his hook to one hazard, lets simulated time run and reads the resulting
// state. The wall stands in the path of the flying shot, so that one breaks without the hero.
const char* kHazards = R"(
  {"template": "BatFlock", "name": "BatFlock", "position": [12, 0]},
  {"template": "AttackBat", "name": "AttackBat", "position": [0, -12]},
  {"template": "HangingEnemy", "name": "HangingEnemy", "position": [-12, 3.2]},
  {"template": "EvilEye", "name": "EvilEye", "position": [0, 30]},
  {"template": "SpikesStill", "name": "SpikesStill", "position": [20, -6]},
  {"template": "SpikeShot", "name": "SpikeShot", "position": [-20, 10]},
  {"name": "Wall", "position": [-14, 10], "components": [{"class": "BoxArea", "size": [1, 4]}]},
  {"template": "SpikeSeeker", "name": "SpikeSeeker", "position": [6, 0]},
  {"template": "SpikesBreakable", "name": "SpikesBreakable", "position": [0, 6]}
)";

class HazardTemplatesTest : public ObjectSceneTest {
 protected:
  void SetUp() override { LoadWith(kHazards); }
  std::string State(const std::string& path) { return Get<Animator>(path).current_state(); }
  // An empty reference and an object already marked destroyed both count as gone.
  bool Gone(const Ref<SceneObject>& o) { return !o || o->destroyed(); }
};

TEST_F(HazardTemplatesTest, EachStartsInItsRestingStateAndTheMoversMove) {
  Seconds(1);
  EXPECT_FALSE(Get<Bats>("BatFlock").once);
  EXPECT_EQ(State("BatFlock/Bat0"), "Hang");
  EXPECT_EQ(State("AttackBat"), "Fly");
  EXPECT_EQ(State("HangingEnemy/Enemy"), "Hanging");
  EXPECT_LT(Obj("EvilEye").transform.position().y, 30) << "sinking";
  // From -20 to -16 in one second is 4 units a second. The wall's near face is at -14.5, so the
  // remaining 1.5 units take under 0.4 s and the half second below is enough for the hit.
  EXPECT_NEAR(Obj("SpikeShot").transform.position().x, -16, 0.1f) << "travelling";
  EXPECT_NEAR(Obj("SpikeSeeker").transform.position().x, 4.4f, 0.1f) << "homing";
  EXPECT_FALSE(Obj("SpikeSeeker/Glow").active_self()) << "no light at the lowest quality";
  // The shot broke on the wall with its shards.
  Seconds(0.5f);
  EXPECT_EQ(scene().Find("SpikeShot"), nullptr);
  EXPECT_EQ(CountLive("SpikeShards"), 1);
}

TEST_F(HazardTemplatesTest, TheFlockBurstsTheBatClingsAndTheHookKnocksItAway) {
  MoveHero({12, 0, 0});
  Seconds(0.3f);
  EXPECT_EQ(State("BatFlock/Bat0"), "Fly");
  EXPECT_TRUE(Get<Bats>("BatFlock").going()[0]);

  // Five units above the bat at y -12; the bat needs the following seconds to reach him and cling,
  // which the hook step depends on.
  MoveHero({0, -7, 0});
  Seconds(3);
  auto& bat = Get<BatsAttack>("AttackBat");
  ASSERT_TRUE(bat.clinging());
  EXPECT_TRUE(hero->BatFrozen);
  hook->SetActive(true);
  MoveTo(*hook, bat.transform().position(), 2);
  EXPECT_TRUE(bat.knocked_back());
  hook->SetActive(false);
  Seconds(0.2f);
  EXPECT_FALSE(hero->BatFrozen) << "knocked out of reach";
}

TEST_F(HazardTemplatesTest, TheEyeExplodesInItsTime) {
  Seconds(5.1f);
  EXPECT_EQ(scene().Find("EvilEye"), nullptr);
  EXPECT_EQ(CountLive("EyeBlast"), 1);
}

TEST_F(HazardTemplatesTest, TheSpiderDropsOnTheHeroAndSpikesKill) {
  for (Vec3 where : {Vec3{-12, 0, 0}, Vec3{20, -6, 0}}) {
    SCOPED_TRACE(::testing::Message() << where.x);
    // Reloading gives each case a living hero; otherwise KillOnce from the spider's case would
    // still be set and the spikes would pass untested.
    SetUp();
    MoveHero(where);
    Seconds(0.8f);
    EXPECT_TRUE(hero->KillOnce);
  }
  // This reads the second load, where the hero went to x 20, 32 units from the spider.
  EXPECT_EQ(State("HangingEnemy/Enemy"), "Hanging") << "the far spider stayed up";
}

TEST_F(HazardTemplatesTest, TheHookShattersTheBreakableSpikes) {
  // Taken before the hit, because the name can no longer be looked up once the spikes are
  // destroyed.
  Ref<SceneObject> breakable = &Obj("SpikesBreakable");
  hook->SetActive(true);
  MoveTo(*hook, {0, 6, 0});
  EXPECT_TRUE(Gone(breakable));
  EXPECT_GE(CountLive("SpikeShards"), 1);
  EXPECT_FALSE(hero->KillOnce);
}

}  // namespace
}  // namespace grapnel::testing
