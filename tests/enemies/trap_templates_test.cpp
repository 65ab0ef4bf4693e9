// The shipped trap templates placed once each in a small level: they load, start in their resting
// state, and each does its part (spin, blow, shoot, open, drop, travel, rise).
#include <gtest/gtest.h>

#include "enemies/traps.h"
#include "platform/anim/animator.h"
#include "platform/particles/particle_effect.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

const char* kTraps = R"(
  {"template": "TrapSpinner", "name": "TrapSpinner", "position": [30, 30]},
  {"template": "TrapFan", "name": "TrapFan", "position": [-30, 30]},
  {"template": "TrapShooter", "name": "TrapShooter", "position": [4, 0], "rotation": 90},
  {"template": "HookGate", "name": "HookGate", "position": [30, -30]},
  {"template": "KeyGate", "name": "KeyGate", "position": [-30, -30]},
  {"template": "TrapDropper", "name": "TrapDropper", "position": [60, 10]},
  {"template": "TrapPlatform", "name": "TrapPlatform", "position": [-60, 10]},
  {"template": "TrapWalker", "name": "TrapWalker", "position": [60, -30]}
)";

class TrapTemplatesTest : public ObjectSceneTest {
 protected:
  void SetUp() override { LoadWith(kTraps); }
  std::string State(const std::string& path) { return Get<Animator>(path).current_state(); }
};

TEST_F(TrapTemplatesTest, EachStartsInItsRestingStateAndTheMoversMove) {
  hero->Immoral = true;  // out of the shooter's reach for now
  const float platform_x = Obj("TrapPlatform/Platformer").transform.position().x;
  Seconds(1);
  EXPECT_LT(Obj("TrapSpinner").transform.rotation(), -100) << "spinning clockwise";
  EXPECT_TRUE(Get<Traps>("TrapFan").blowing());
  EXPECT_EQ(State("TrapFan"), "Work");
  EXPECT_TRUE(Get<ParticleEffect>("TrapFan/Air").IsEmitting()) << "the blow is visible";
  EXPECT_FALSE(Get<Traps>("HookGate/TriggerGateButtonChecker").opened());
  EXPECT_EQ(State("HookGate"), "Closed");
  EXPECT_NE(Obj("TrapPlatform/Platformer").transform.position().x, platform_x);
  EXPECT_GT(Obj("TrapWalker").transform.position().y, -30) << "rising";
  Seconds(2);
  EXPECT_GT(CountLive("TrapRock"), 0) << "one every 1.2 s";
  EXPECT_FALSE(Get<Traps>("TrapFan").blowing()) << "resting";
  EXPECT_EQ(State("TrapFan"), "Idle");
}

TEST_F(TrapTemplatesTest, TheShooterFiresAtAVisibleHeroAndTheGatesOpen) {
  Seconds(0.5f);
  EXPECT_TRUE(Get<Traps>("TrapShooter").shooting());
  EXPECT_EQ(CountLive("TrapArrow"), 1) << "held at the muzzle";
  Seconds(1.5f);
  EXPECT_TRUE(hero->KillOnce) << "the launched arrow reached him";

  Traps& hook_gate = Get<Traps>("HookGate/TriggerGateButtonChecker");
  hook_gate.DoGate();
  Seconds(1);
  EXPECT_TRUE(hook_gate.opened());
  EXPECT_EQ(State("HookGate"), "Open");
  EXPECT_GT(Obj("HookGate/Leaf1").transform.position().y, -30 + 1.5f);

  Traps& key_gate = Get<Traps>("KeyGate/TriggerGateButtonChecker");
  key_gate.DoGate();
  EXPECT_FALSE(key_gate.opened());
  key_gate.ManualOpenGate();
  Seconds(1);
  EXPECT_EQ(State("KeyGate"), "Open");
}

// A dropper with Wait 0 drops a rock every frame for good; each rock crumbles 4 s after it fell, so
// the rocks alive level off at about 4 s of frames instead of growing with the run.
class DropperLongRunTest : public ObjectSceneTest {};

TEST_F(DropperLongRunTest, WaitZeroKeepsTheRocksAliveBoundedOverALongRun) {
  LoadWith(R"({"template": "TrapDropper", "name": "TrapDropper", "position": [60, 10],
      "components": [{"class": "Traps", "Wait": 0}]})");
  constexpr int kRockLifeFrames = 4 * 60;
  Seconds(5);
  const int settled = CountLive("TrapRock");
  EXPECT_GT(settled, kRockLifeFrames - 10);
  EXPECT_LE(settled, kRockLifeFrames + 2);
  Seconds(5);
  EXPECT_LE(CountLive("TrapRock"), kRockLifeFrames + 2) << "no growth over the next 5 s";
}

}  // namespace
}  // namespace grapnel::testing
