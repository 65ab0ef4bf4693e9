// The damage trigger: which bodies it kills (by tag and by what they carry), the effects it
// spawns, the hero's reward for the killing hook, and its travel and lifetime.
#include <gtest/gtest.h>

#include "enemies/bats_attack.h"
#include "enemies/damage_trigger.h"
#include "enemies/enemy.h"
#include "enemies/handing_enemy.h"
#include "enemies/spikes.h"
#include "enemies/the_skeletons.h"
#include "enemies/traps.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr Vec3 kTriggerPos{10, 0, 0};
constexpr const char* kDeathEffect = "DeathPuff";

/// A damage trigger at (10, 0), inactive until the hero's death effect is set.
const char* kTriggerObjects = R"(
  {"id": "trigger", "name": "Killer", "position": [10, 0], "active": false, "components": [
     {"class": "BoxArea", "size": [2, 2], "isTrigger": true}, {"class": "DamageTrigger"}]})";

class DamageTriggerTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith(kTriggerObjects);
    hero->DeathEffect = scene().CreateTemplate(kDeathEffect);
    trigger_object = &Obj("Killer");
    trigger = trigger_object->GetComponent<DamageTrigger>();
  }
  void Arm() {
    trigger_object->SetActive(true);
    Frames(1);
  }
  /// A victim with a trigger box, far from the trigger, and the component T on it.
  template <class T>
  T* Victim(const std::string& name, const std::string& tag = "") {
    SceneObject* o = scene().CreateObject(name);
    o->tag = tag;
    o->transform.SetPosition({-30, -30, 0});
    o->AddComponent<Body>()->type = "kinematic";
    o->AddComponent<BoxArea>()->is_trigger = true;
    return o->AddComponent<T>();
  }
  /// Moves every named victim into the trigger and lets physics see them.
  void Enter(std::initializer_list<const char*> names) {
    for (const char* n : names) scene().Find(n)->transform.SetPosition(kTriggerPos);
    Frames(3);
  }
  bool Gone(const Ref<SceneObject>& o) { return !o || o->destroyed(); }

  SceneObject* trigger_object = nullptr;
  DamageTrigger* trigger = nullptr;
};

TEST_F(DamageTriggerTest, KillsOnlyUntaggedBodiesAndNeverThePursuer) {
  Arm();
  Ref<SceneObject> plain = &Victim<enemy>("Plain")->object();
  Ref<SceneObject> untagged = &Victim<enemy>("Untagged", "Untagged")->object();
  Ref<SceneObject> tagged = &Victim<enemy>("Tagged", "Enemy")->object();
  enemy* chaser = Victim<enemy>("Chaser");
  chaser->Target = true;
  Ref<SceneObject> pursuer = &chaser->object();
  Ref<SceneObject> skeleton_tagged = &Victim<TheSkeletons>("Guard", "Guard")->object();

  Enter({"Plain", "Untagged", "Tagged", "Chaser", "Guard"});
  EXPECT_TRUE(Gone(plain));
  EXPECT_TRUE(Gone(untagged));
  EXPECT_FALSE(Gone(tagged));
  EXPECT_FALSE(Gone(pursuer));
  EXPECT_FALSE(Gone(skeleton_tagged));
  EXPECT_EQ(CountLive(kDeathEffect), 2) << "one death effect per kill";
}

TEST_F(DamageTriggerTest, EachKindOfVictimDiesWithItsOwnEffectAndTakesTheRightObject) {
  Arm();
  SceneObject* spark = scene().CreateTemplate("Spark");
  SceneObject* impact = scene().CreateTemplate("Impact");

  Ref<SceneObject> bat = &Victim<BatsAttack>("Bat")->object();
  Ref<SceneObject> skeleton = &Victim<TheSkeletons>("Skeleton")->object();

  // A hanging enemy goes with the rope it hangs from; a spike with the holder it is fixed to.
  HandingEnemy* hanging = Victim<HandingEnemy>("Hanging");
  Ref<SceneObject> rope = scene().CreateObject("Rope");
  hanging->object().transform.SetParent(rope.get());
  hanging->holderofAll = rope.get();

  Spikes* spike = Victim<Spikes>("Spike");  // no effect of its own: the hero's
  spike->DestroyIfTouched = true;
  Ref<SceneObject> spike_holder = scene().CreateObject("SpikeHolder");
  spike->object().transform.SetParent(spike_holder.get());
  spike->Parent = spike_holder.get();

  HandingEnemy* loose = Victim<HandingEnemy>("Loose");  // nothing to take away: no kill

  Spikes* sparky = Victim<Spikes>("SparkySpike");
  sparky->DestroyIfTouched = true;
  sparky->destroyEffect = spark;  // no Parent: the spike itself goes
  Ref<SceneObject> sparky_object = &sparky->object();

  Ref<SceneObject> sturdy = &Victim<Spikes>("SturdySpike")->object();

  Traps* arrow = Victim<Traps>("Arrow");
  arrow->ArrowIs = true;
  arrow->ImpactEffect = impact;
  Ref<SceneObject> arrow_object = &arrow->object();
  Ref<SceneObject> saw = &Victim<Traps>("Saw")->object();

  Enter({"Bat", "Skeleton", "Hanging", "Spike", "SparkySpike", "SturdySpike", "Arrow", "Saw", "Loose"});
  EXPECT_TRUE(Gone(bat));
  EXPECT_TRUE(Gone(skeleton));
  EXPECT_TRUE(Gone(rope)) << "a hanging enemy goes with its holder";
  EXPECT_TRUE(Gone(spike_holder));
  EXPECT_TRUE(Gone(sparky_object));
  EXPECT_FALSE(Gone(sturdy));
  EXPECT_TRUE(Gone(arrow_object));
  EXPECT_FALSE(Gone(saw));
  EXPECT_FALSE(loose->object().destroyed());
  EXPECT_EQ(CountLive(kDeathEffect), 4) << "bat, skeleton, hanging enemy, plain spike";
  EXPECT_EQ(CountLive("Spark"), 1);
  EXPECT_EQ(CountLive("Impact"), 1);
}

TEST_F(DamageTriggerTest, KillingHookRewardsTheHeroForEveryKill) {
  trigger->isCat = true;
  Arm();
  const int lives = manager->Lives;
  // One body that is two kinds of victim counts twice.
  Victim<enemy>("Walker")->object().AddComponent<TheSkeletons>();
  Victim<BatsAttack>("Bat");
  Enter({"Walker", "Bat"});
  EXPECT_EQ(manager->Lives, lives);
  Seconds(3.1f);
  EXPECT_EQ(manager->Lives, lives + 3);
}

TEST_F(DamageTriggerTest, MoverTravelsAlongItsRightAxisAndDestroyTimeEndsIt) {
  struct Case {
    bool mover;
    float destroy_time;
    Vec3 after_one_second;
    bool alive_after_two;
  };
  const Case cases[] = {
      {true, 1.5f, {10, 2, 0}, false},  // turned 90 degrees: its right axis points up
      {false, 1.5f, kTriggerPos, false},
      {true, 0, {10, 2, 0}, true},
      {false, -1, kTriggerPos, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mover " << c.mover << " destroyTime " << c.destroy_time);
    SetUp();
    trigger_object->transform.SetRotation(90);
    trigger->Mover = c.mover;
    trigger->MoveSpeed = 2;
    trigger->DestroyTime = c.destroy_time;
    Ref<SceneObject> moving = trigger_object;
    Arm();
    Seconds(1);
    ASSERT_TRUE(moving);
    EXPECT_NEAR(moving->transform.position().x, c.after_one_second.x, 0.05f);
    EXPECT_NEAR(moving->transform.position().y, c.after_one_second.y, 0.05f);
    Seconds(1);
    EXPECT_EQ(!Gone(moving), c.alive_after_two);
  }
}

TEST_F(DamageTriggerTest, ParentTravelsAndIsDestroyedInsteadOfTheTriggerItself) {
  SceneObject* shell = scene().CreateObject("Shell");
  shell->transform.SetPosition({0, 8, 0});
  trigger_object->transform.SetParent(shell, false);
  trigger->Parent = shell;
  trigger->Mover = true;
  trigger->MoveSpeed = 3;
  trigger->DestroyTime = 0.5f;
  Ref<SceneObject> shell_ref = shell;
  Arm();
  Seconds(0.25f);
  EXPECT_NEAR(shell->transform.position().x, 0.75f, 0.06f);
  Seconds(0.4f);
  EXPECT_TRUE(Gone(shell_ref));
}

}  // namespace
}  // namespace grapnel::testing
