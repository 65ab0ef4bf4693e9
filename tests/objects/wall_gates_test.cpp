// Wall gates with the real hero: the sideways shift to a fixed x that keeps his height and drops
// his hook, and the dripping gate's water drops every 3.1 s, each gone 3 s later.
#include <gtest/gtest.h>

#include "objects/wall_gates.h"
#include "platform/audio/audio_source.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr Vec3 kGate{-20, 0, 0};
/// The WallGate template's TelePoint sits 2.5 to the right of the gate.
constexpr float kTeleX = -17.5f;

/// Both wall-gate templates once, a dripping gate the hero can touch, and gates missing their data.
const char* kGateObjects = R"(
  {"template": "WallGate", "name": "WallGate", "position": [-20, 0]},
  {"template": "DrippingWallGate", "name": "Drip", "position": [20, 10]},
  {"name": "DripTouchable", "position": [30, 0], "components": [
     {"class": "BoxArea", "size": [1, 2], "isTrigger": true},
     {"class": "WallGates", "WaterDrop": true, "TelePoint": "#far"}]},
  {"id": "far", "name": "Far", "position": [40, 0]},
  {"name": "NoTelePoint", "position": [-30, 0], "components": [
     {"class": "BoxArea", "size": [1, 2], "isTrigger": true}, {"class": "WallGates"}]},
  {"name": "NoDrop", "position": [50, 10], "components": [{"class": "WallGates", "WaterDrop": true}]}
)";

class WallGatesTest : public ObjectSceneTest {
 protected:
  void SetUp() override { LoadWith(kGateObjects); }
  /// The hook out and stuck somewhere, as before a touch.
  void HookStuck() {
    hook->SetActive(true);
    hook->transform.SetPosition({0, 8, 0});
    hero->HookOn = true;
    hero->OnceGo = true;
  }
};

TEST_F(WallGatesTest, ShiftMovesTheHeroSidewaysAtHisHeightAndDropsTheHook) {
  HookStuck();
  MoveHero(kGate + Vec3(-0.6f, 0.7f, 0));
  const Vec3 p = hero->transform().position();
  EXPECT_FLOAT_EQ(p.x, kTeleX);
  EXPECT_FLOAT_EQ(p.y, 0.7f) << "only sideways";
  EXPECT_FLOAT_EQ(p.z, 0);
  EXPECT_FALSE(hero->HookOn);
  EXPECT_FALSE(hook->active_self());
  EXPECT_TRUE(Get<AudioSource>("WallGate").IsPlaying());
}

TEST_F(WallGatesTest, DrippingGatesAndGatesWithoutTelePointLeaveTheHeroAlone) {
  for (Vec3 at : {Vec3{30, 0.4f, 0}, Vec3{-30, 0.4f, 0}}) {
    HookStuck();
    MoveHero(at);
    EXPECT_TRUE(SamePosition(hero->transform().position(), at));
    EXPECT_TRUE(hero->HookOn);
    MoveHero({0, -6, 0});
  }
}

TEST_F(WallGatesTest, DropsFallEvery3Point1SecondsAndEachGoesAfter3Seconds) {
  // Only the template's gate drips: the others have no drop or no drop point.
  Seconds(3.05f);
  EXPECT_EQ(CountLive("WaterDrop"), 0);
  Frames(6);
  ASSERT_EQ(CountLive("WaterDrop"), 1);
  // It appeared at DropPoint, under the grate, and falls from there.
  SceneObject* drop = scene().Find("WaterDrop");
  ASSERT_NE(drop, nullptr);
  EXPECT_NEAR(drop->transform.position().x, 20, 0.01f);
  EXPECT_LT(drop->transform.position().y, 10 - 0.35f);

  Seconds(3);  // 6.15 s: the first drop is gone (6.1 s), the next not yet there (6.2 s)
  EXPECT_EQ(CountLive("WaterDrop"), 0);
  Seconds(0.1f);
  EXPECT_EQ(CountLive("WaterDrop"), 1);
}

}  // namespace
}  // namespace grapnel::testing
