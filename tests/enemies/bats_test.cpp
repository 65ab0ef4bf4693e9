// The bat flock: the burst on the hero's first entry, one bat every 0.25 s, each to its point,
// and the flock's end 15 s after the last bat left; bad lists leave bats where they are.
#include <gtest/gtest.h>

#include "enemies/bats.h"
#include "platform/physics/area.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// A flock at (6, 0) with a 2 x 2 trigger box and three bats; Point2 is missing from the list.
const char* kFlock = R"(
  {"id": "flock", "name": "Flock", "position": [6, 0], "components": [
     {"class": "BoxArea", "size": [2, 2], "isTrigger": true},
     {"class": "Bats", "Bat": ["#b0", null, "#b2"], "Points": ["#p0", "#p1"], "Speed": 2}],
   "children": [
     {"id": "b0", "name": "Bat0", "position": [0, 0.5], "components": [{"class": "AudioSource"}]},
     {"id": "b2", "name": "Bat2", "position": [0.5, 0.5]},
     {"id": "p0", "name": "P0", "position": [0, 10.5]},
     {"id": "p1", "name": "P1", "position": [4, 0]}]})";

class BatsTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith(kFlock);
    flock = &Get<Bats>("Flock");
  }
  Bats* flock = nullptr;
};

TEST_F(BatsTest, TheHerosFirstEntryLetsTheBatsOutOneByOneAndTheFlockEnds15sAfterTheLast) {
  Seconds(0.5f);
  EXPECT_FALSE(flock->once) << "nothing before the hero comes";
  MoveHero({6, 0, 0});
  ASSERT_TRUE(flock->once);
  EXPECT_FALSE(flock->GetComponent<BoxArea>()->enabled) << "its area is gone";
  EXPECT_EQ(flock->going(), (std::vector<bool>{false, false, false}));

  // The hero leaves and comes back: the burst runs once.
  MoveHero({0, 0, 0}, 2);
  MoveHero({6, 0, 0}, 2);
  Seconds(0.25f);
  EXPECT_EQ(flock->going(), (std::vector<bool>{true, false, false}));
  Seconds(0.5f);
  EXPECT_EQ(flock->going(), (std::vector<bool>{true, true, true}));

  // Bat0 flies to its point at 2 per second; Bat2 has no point and stays.
  const Vec3 start = Obj("Flock/Bat0").transform.position();
  Seconds(1);
  EXPECT_NEAR(Obj("Flock/Bat0").transform.position().y - start.y, 2, 0.1f);
  EXPECT_TRUE(SamePosition(Obj("Flock/Bat2").transform.position(), {6.5f, 0.5f, 0}));

  Ref<SceneObject> whole = &flock->object();
  Seconds(13.5f);  // 15 s after the last bat's departure, at 0.75 s
  EXPECT_TRUE(whole && !whole->destroyed());
  Seconds(0.6f);
  EXPECT_TRUE(!whole || whole->destroyed());
}

TEST_F(BatsTest, OnlyTheHeroTriggersIt) {
  SceneObject* box = scene().CreateObject("Crate");
  box->AddComponent<BoxArea>()->size = {1, 1};
  MoveTo(*box, {6, 0, 0});
  EXPECT_FALSE(flock->once);
}

}  // namespace
}  // namespace grapnel::testing
