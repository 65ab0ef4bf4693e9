// Doors with the real hero: the passage through a door pair (walk in, 3 s inside, 2 s at the far
// door), the winning door, guards hiding behind a door, a death during a passage, and doors whose
// scene data is incomplete.
#include <gtest/gtest.h>

#include "objects/the_door.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/render/sprite_renderer.h"
#include "enemies/the_skeletons.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

constexpr Vec3 kDoorA{10, 0, 0};
constexpr Vec3 kDoorB{16, 0, 0};
constexpr Vec3 kWinDoor{-10, 0, 0};
constexpr Vec3 kGuardDoor{0, 10, 0};
/// Where the hero stands in a doorway, from the door's centre.
constexpr Vec3 kDoorway{0, -0.5f, 0};
constexpr Vec3 kAway{0, -6, 0};
/// Half a unit beside a doorway: 0.45 s of walking at 1.1 units a second.
constexpr Vec3 kBeside{-0.5f, -0.5f, 0};

/// Every door template once, and doors whose data is incomplete.
const char* kDoorObjects = R"(
  {"template": "DoorPair", "name": "DoorPair", "position": [10, 0]},
  {"template": "WinDoor", "name": "WinDoor", "position": [-10, 0]},
  {"template": "GuardDoor", "name": "GuardDoor", "position": [0, 10]},
  {"template": "Door", "name": "Unpaired", "position": [-20, 10],
   "components": [{"class": "TheDoor", "PassRoom": true}]},
  {"template": "Door", "name": "NoFarDoorway", "position": [-30, 10],
   "components": [{"class": "TheDoor", "PassRoom": true, "theOtherDoor": "#farless"}]},
  {"id": "farless", "name": "Farless", "position": [-40, 10], "components": [{"class": "TheDoor", "PassRoom": true}]},
  {"template": "WinDoor", "name": "WinNoDoorway", "position": [-30, -10],
   "components": [{"class": "TheDoor", "PositionPoint": null}]}
)";

class DoorTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith(kDoorObjects);
    a = &Get<TheDoor>("DoorPair/DoorA");
    b = &Get<TheDoor>("DoorPair/DoorB");
    win = &Get<TheDoor>("WinDoor");
  }

  int FrontOrder(const std::string& door) { return Get<SpriteRenderer>(door + "/Front").sorting_order; }
  std::string LeafState(const std::string& door) { return Get<Animator>(door + "/Hinge").current_state(); }
  bool LeafOpen(const std::string& door) { return LeafState(door) == "Open" || LeafState(door) == "Opened"; }
  bool LeafClosing(const std::string& door) { return LeafState(door) == "Close" || LeafState(door) == "Closed"; }
  std::string ControlState(const std::string& door) { return Get<Animator>(door).current_state(); }
  bool HitBoxIsTrigger() { return hero->PlayerHitBox->is_trigger; }
  SceneObject* HeroParent() { return hero->transform().parent(); }
  Vec3 HeroPos() { return hero->transform().position(); }
  /// Runs frames until `done` holds (at most `limit`); how many it took.
  template <class Done>
  int FramesUntil(Done done, int limit = 600) {
    int n = 0;
    while (!done() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
  /// Frames until the door has walked the hero into its doorway.
  int WalkUntilArrived(TheDoor& door) {
    return FramesUntil([&] { return !door.goToPoint; });
  }

  TheDoor* a = nullptr;
  TheDoor* b = nullptr;
  TheDoor* win = nullptr;
};

TEST_F(DoorTest, PassageWalksInTeleportsToTheFarDoorAndComesOutThere) {
  SceneObject* home = HeroParent();
  SceneObject& doorway_a = Obj("DoorPair/DoorA/PositionPoint");
  SceneObject& doorway_b = Obj("DoorPair/DoorB/PositionPoint");
  MoveHero(kDoorA + kBeside);
  ASSERT_TRUE(a->goToPoint);
  EXPECT_TRUE(a->EnterAble);
  EXPECT_EQ(HeroParent(), &doorway_a);
  EXPECT_TRUE(HitBoxIsTrigger()) << "he passes through solid bodies during the passage";
  EXPECT_TRUE(LeafOpen("DoorPair/DoorA"));
  EXPECT_TRUE(Get<AudioSource>("DoorPair/DoorA/Sounds/Open").IsPlaying());

  // Half a unit at 1.1 units a second (physics saw him on the second of MoveHero's frames).
  const int walk = WalkUntilArrived(*a);
  EXPECT_NEAR((walk + 2) * kFrame, 0.5f / 1.1f, 2 * kFrame);
  EXPECT_TRUE(SamePosition(HeroPos(), kDoorA + kDoorway));
  EXPECT_EQ(FrontOrder("DoorPair/DoorA"), 2) << "the door front covers him inside";
  EXPECT_TRUE(a->EnterAble) << "his hit box turning into a trigger is no exit";
  Frames(1);
  EXPECT_EQ(ControlState("DoorPair/DoorA"), "GoIn");
  EXPECT_TRUE(Get<AudioSource>("DoorPair/DoorA").IsPlaying()) << "GoIn plays the teleport sound";

  // Three seconds inside.
  const int inside = 1 + FramesUntil([&] { return HeroParent() == &doorway_b; });
  EXPECT_NEAR(inside * kFrame, 3.0f, 2 * kFrame);
  EXPECT_TRUE(SamePosition(HeroPos(), kDoorB + kDoorway));
  EXPECT_EQ(FrontOrder("DoorPair/DoorA"), 0);
  EXPECT_EQ(FrontOrder("DoorPair/DoorB"), 2);
  Frames(3);
  EXPECT_TRUE(LeafClosing("DoorPair/DoorA"));
  EXPECT_TRUE(LeafOpen("DoorPair/DoorB"));
  EXPECT_EQ(ControlState("DoorPair/DoorB"), "Teleport");
  EXPECT_FALSE(a->EnterAble) << "he has left door A's area";
  EXPECT_FALSE(b->goToPoint) << "arriving in a passage door does not start it";

  // Two seconds at the far door, then play goes on from its doorway.
  const int out = 3 + FramesUntil([&] { return !HitBoxIsTrigger(); });
  EXPECT_NEAR(out * kFrame, 2.0f, 2 * kFrame);
  EXPECT_EQ(HeroParent(), home) << "back in his place in the scene";
  EXPECT_TRUE(hook->active_self());
  EXPECT_TRUE(SamePosition(hook->transform.position(), HeroPos())) << "the hook comes back at his side";
  EXPECT_TRUE(manager->pullButton->active_self());
  EXPECT_EQ(FrontOrder("DoorPair/DoorB"), 0);
  Frames(1);
  EXPECT_TRUE(LeafClosing("DoorPair/DoorB"));

  // Standing in door B's area starts nothing: he has not left it since he arrived. Nor does the
  // chain pull him back toward where the hook was before the door (it was 16 units away).
  Seconds(5);
  EXPECT_TRUE(SamePosition(HeroPos(), kDoorB + kDoorway));
  EXPECT_FALSE(b->goToPoint);
  EXPECT_FALSE(b->IsInvoking("NowTeleport"));
}

TEST_F(DoorTest, ASecondPassageStartsOnlyAfterTheHeroHasLeftTheDoorsArea) {
  MoveHero(kDoorA + kDoorway);
  Seconds(5.2f);
  ASSERT_TRUE(SamePosition(HeroPos(), kDoorB + kDoorway));
  ASSERT_FALSE(HitBoxIsTrigger());
  EXPECT_TRUE(b->EnterAble);

  MoveHero(kAway);
  EXPECT_FALSE(b->EnterAble);
  MoveHero(kDoorB + kBeside);
  EXPECT_TRUE(b->goToPoint) << "the way back through door B";
  Seconds(3.6f);
  EXPECT_TRUE(SamePosition(HeroPos(), kDoorA + kDoorway));
}

TEST_F(DoorTest, DuringTheWalkTheHookIsDroppedEveryFrameAndTapsDoNotThrow) {
  MoveHero(kDoorA + kBeside);
  ASSERT_TRUE(a->goToPoint);
  hook->SetActive(true);
  hero->HookOn = true;
  Frames(1);
  EXPECT_FALSE(hook->active_self());
  EXPECT_FALSE(hero->HookOn);
  EXPECT_FALSE(manager->pullButton->active_self());

  Tap({5, 3, 0});
  EXPECT_FALSE(hero->HookGo);
  EXPECT_FALSE(hook->active_self());
}

TEST_F(DoorTest, AfterThePassageTapsThrowOnlyOnceThePullButtonWasReleased) {
  MoveHero(kDoorA + kDoorway);
  Seconds(5.2f);
  ASSERT_FALSE(HitBoxIsTrigger());
  Tap({20, 3, 0});
  EXPECT_FALSE(hero->HookGo);

  hero->CallThePull2(nullptr);
  Tap({20, 3, 0});
  EXPECT_TRUE(hero->HookGo);
}

TEST_F(DoorTest, WinningDoorWinsOnceAndWalksTheHeroInWithoutTheShrink) {
  SceneObject& panel = *scene().CreateObject("WinPanel");
  panel.SetActive(false);
  manager->WinScreen = &panel;
  const Vec3 facing = hero->SpriteHolder->transform.local_scale();

  MoveHero(kWinDoor + kBeside, 0);
  FramesUntil([&] { return hero->GameWon; }, 5);
  ASSERT_TRUE(hero->GameWon);
  EXPECT_FALSE(win->Win) << "it wins once";
  EXPECT_TRUE(manager->UnlockNextLevelOnlyOnce);
  EXPECT_FALSE(hero->GateWinning) << "no shrink: the door walks him in";
  EXPECT_EQ(HeroParent(), &Obj("WinDoor/PositionPoint"));
  EXPECT_TRUE(win->goToPoint);

  // The win panel 2.5 s after the entry; he is inside the door by then, and stays.
  const int to_panel = FramesUntil([&] { return panel.active_self(); });
  EXPECT_NEAR(to_panel * kFrame, 2.5f, 2 * kFrame);
  EXPECT_TRUE(SamePosition(HeroPos(), kWinDoor + kDoorway));
  EXPECT_EQ(FrontOrder("WinDoor"), 2);
  EXPECT_EQ(hero->SpriteHolder->transform.local_scale().x, facing.x);
  EXPECT_FALSE(win->IsInvoking("NowTeleport")) << "a winning door is no passage";
  Seconds(4);
  EXPECT_EQ(HeroParent(), &Obj("WinDoor/PositionPoint"));
}

// Doors whose data is incomplete leave the hero alone; a winning door without a doorway still wins.
TEST_F(DoorTest, DoorsWithMissingDataLeaveTheHeroAlone) {
  struct Case {
    const char* door;
    Vec3 at;
  };
  const Case cases[] = {{"Unpaired", {-20, 10, 0}}, {"NoFarDoorway", {-30, 10, 0}}, {"Farless", {-40, 10, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.door);
    MoveHero(c.at + kBeside);
    Frames(60);
    EXPECT_FALSE(Get<TheDoor>(c.door).goToPoint);
    EXPECT_EQ(HeroParent(), nullptr);
    EXPECT_FALSE(HitBoxIsTrigger());
    EXPECT_TRUE(SamePosition(HeroPos(), c.at + kBeside));
    MoveHero(kAway);
  }

  MoveHero(Vec3{-30, -10, 0} + kBeside);
  EXPECT_TRUE(hero->GameWon);
  EXPECT_FALSE(Get<TheDoor>("WinNoDoorway").goToPoint);
  EXPECT_TRUE(SamePosition(HeroPos(), Vec3{-30, -10, 0} + kBeside));
}

TEST(DoorScene, APairNamingAMissingDoorIsRefused) {
  RegisterAllClasses();
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  Engine engine(options);
  for (const char* far : {"#nowhere", "#plain"}) {
    const std::string text = std::string(R"({"objects": [{"id": "plain", "name": "Plain"},
        {"template": "Door", "name": "Lonely", "components": [{"class": "TheDoor", "PassRoom": true,
         "theOtherDoor": ")") + far + R"("}]}]})";
    std::string error;
    EXPECT_FALSE(engine.loader().LoadSceneText("Doors", text, "doors.json", &error));
    EXPECT_NE(error.find("TheDoor.theOtherDoor"), std::string::npos) << error;
  }
}

TEST_F(DoorTest, AFarDoorRemovedDuringThePassageLetsTheHeroOutWhereHeIs) {
  MoveHero(kDoorA + kDoorway);
  Frames(5);
  scene().Destroy(&b->object());
  Seconds(3.1f);
  EXPECT_EQ(HeroParent(), nullptr);
  EXPECT_FALSE(HitBoxIsTrigger());
  EXPECT_TRUE(hook->active_self());
  EXPECT_TRUE(SamePosition(HeroPos(), kDoorA + kDoorway));
}

// A hit during the walk or inside ends the passage: the respawned hero is neither dragged back
// into the door nor teleported later.
TEST_F(DoorTest, AHeroKilledDuringThePassageRespawnsFreeOfTheDoor) {
  for (float inside_for : {0.0f, 1.0f}) {
    SCOPED_TRACE(inside_for);
    LoadWith(kDoorObjects);  // a fresh level, lives and all
    a = &Get<TheDoor>("DoorPair/DoorA");
    MoveHero(kDoorA + Vec3(-0.9f, -0.5f, 0));
    ASSERT_TRUE(a->goToPoint);
    if (inside_for > 0) {
      WalkUntilArrived(*a);
      Seconds(inside_for);
    }
    hero->KillPlayer();
    Frames(2);
    EXPECT_FALSE(a->goToPoint);
    EXPECT_FALSE(a->IsInvoking("NowTeleport"));
    EXPECT_FALSE(HitBoxIsTrigger());
    EXPECT_EQ(HeroParent(), nullptr);
    EXPECT_FALSE(hook->active_self()) << "the hook stays down while he is dead";

    Seconds(6);  // respawned at the checkpoint; past the time a teleport would have come
    EXPECT_TRUE(hero->object().active_self());
    EXPECT_TRUE(SamePosition(HeroPos(), manager->CheckPoint));
    EXPECT_TRUE(manager->pullButton->active_self());
  }
}

class GuardDoorTest : public DoorTest {
 protected:
  /// A guard with a trigger box and a weapon, far from every door.
  void MakeGuard() {
    guard_object = scene().CreateObject("Guard");
    guard_object->transform.SetPosition({0, 30, 0});
    guard_object->AddComponent<Body>()->type = "kinematic";
    guard_object->AddComponent<BoxArea>()->is_trigger = true;
    guard = guard_object->AddComponent<TheSkeletons>();
    guard->enabled = false;  // the door alone moves it here
    sword = scene().CreateObject("Sword", guard_object);
    guard->swordTrigger = sword;
    door = &Get<TheDoor>("GuardDoor");
  }
  void GuardTo(Vec3 p) { MoveTo(*guard_object, p); }

  SceneObject* guard_object = nullptr;
  TheSkeletons* guard = nullptr;
  SceneObject* sword = nullptr;
  TheDoor* door = nullptr;
};

TEST_F(GuardDoorTest, AGuardGoingLeftHidesBehindTheDoorAndComesOutGoingRight) {
  MakeGuard();
  guard->goingLeft = true;
  GuardTo(kGuardDoor);
  EXPECT_TRUE(guard->HeInside);
  EXPECT_TRUE(door->BeenInside);
  EXPECT_EQ(FrontOrder("GuardDoor"), -1);
  EXPECT_FALSE(sword->active_self()) << "no strikes from inside";
  EXPECT_TRUE(LeafOpen("GuardDoor"));
  EXPECT_TRUE(Get<AudioSource>("GuardDoor/Sounds/Open").IsPlaying());

  GuardTo({-3, 10, 0});  // on through the room, still heading left
  EXPECT_TRUE(LeafClosing("GuardDoor"));
  EXPECT_TRUE(door->BeenInside);
  EXPECT_EQ(FrontOrder("GuardDoor"), -1);

  guard->goingLeft = false;
  GuardTo(kGuardDoor);
  EXPECT_FALSE(guard->HeInside);
  EXPECT_TRUE(sword->active_self());
  EXPECT_TRUE(LeafOpen("GuardDoor"));

  GuardTo({3, 10, 0});
  EXPECT_FALSE(door->BeenInside);
  EXPECT_EQ(FrontOrder("GuardDoor"), -2);
  EXPECT_TRUE(LeafClosing("GuardDoor"));
}

TEST_F(GuardDoorTest, IgnoredGuardsAndEngagedOnes) {
  struct Case {
    const char* what;
    bool dont_enter;
    bool engaged;
    const char* door;
    bool marked_inside;
  };
  const Case cases[] = {
      {"marked dontEnter", true, false, "GuardDoor", false},
      {"a door that lets no guard in", false, false, "Unpaired", false},
      {"engaged with the hero: marked inside, nothing else", false, true, "GuardDoor", true},
  };
  MakeGuard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guard->dontEnter = c.dont_enter;
    guard->Inside = c.engaged;
    guard->goingLeft = true;
    guard->HeInside = false;
    sword->SetActive(true);
    const Vec3 at = Obj(c.door).transform.position();
    GuardTo(at);
    EXPECT_EQ(guard->HeInside, c.marked_inside);
    EXPECT_TRUE(sword->active_self());
    EXPECT_EQ(FrontOrder(c.door), 0);
    EXPECT_FALSE(Get<TheDoor>(c.door).BeenInside);
    EXPECT_EQ(LeafState(c.door), "Closed");
    GuardTo({0, 30, 0});
  }
}

}  // namespace
}  // namespace grapnel::testing
