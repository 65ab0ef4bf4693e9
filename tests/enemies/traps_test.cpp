// Traps: the kill and who is spared, gates (hook and key), the fan's cycle and push, the shooter's
// aim, range and arrows, explosive and fire arrows, the dropper, the spinner and walker, the moving
// platform, and scene data that leaves a behaviour without what it needs.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/traps.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/render/sprite_renderer.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

/// A trap object at `x` with a 0.6 trigger box and a kinematic body, its Traps given `fields`.
std::string TrapObject(const std::string& name, float x, const std::string& fields, const std::string& children = "") {
  // The name doubles as the id, so other scene text can refer to the trap as "#" plus its name.
  // Both `fields` and `children` go in without a leading comma, and empty ones leave out their
  // comma or list.
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0], "components": [{"class": "Body", "type": "kinematic"},
            {"class": "BoxArea", "size": [0.6, 0.6], "isTrigger": true},
            {"class": "Traps")" + (fields.empty() ? "" : ", " + fields) + "}]" +
         (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

class TrapsTest : public ObjectSceneTest {
 protected:
  Traps& Trap(const std::string& path) { return Get<Traps>(path); }
  /// A kinematic trigger body tagged `tag`, far away until moved.
  SceneObject& Carried(const std::string& name, const std::string& tag) {
    SceneObject* o = scene().CreateObject(name);
    o->tag = tag;
    // Put far away before it gets its body and box, so that it touches nothing until a test moves
    // it.
    o->transform.SetPosition({-40, -40, 0});
    o->AddComponent<Body>()->type = "kinematic";
    o->AddComponent<BoxArea>()->is_trigger = true;
    return *o;
  }
};

// Each row places one trap at x = 3 and moves the hero onto it. Fans and gates have the same
// trigger box as the blades, so it is their kind alone that spares him, while the last row shows a
// real blade held back by his invulnerability.
TEST_F(TrapsTest, EveryTrapButFansAndGatesKillsTheHeroThroughTheSharedRules) {
  struct Case {
    const char* what;
    std::string fields;
    bool guarded;
    bool killed;
  };
  const Case cases[] = {
      {"a plain blade", "", false, true},
      {"an arrow still held at the muzzle", R"("ArrowIs": true, "ArrowSpeed": 5)", false, true},
      {"a spinner", R"("Rotate": true, "Parent": "#t", "Speed": 90)", false, true},
      {"a fan", R"("isFan": true, "WaitToStopPush": 1, "WaitToPush": 1)", false, false},
      {"a gate", R"("Gate": true, "doClosing": true)", false, false},
      {"a blade, the hero invulnerable", "", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadWith(TrapObject("t", 3, c.fields));
    // Set between the load and the move, so each row starts from its own value and the guard holds
    // at the first contact.
    hero->Immoral = c.guarded;
    MoveHero({3, 0, 0});
    EXPECT_EQ(hero->KillOnce, c.killed);
  }
}

/// A gate: its button (carrying the Traps) at (6, 0), two leaves and their four points, a blocking
/// box that is on while the gate is closed, and the button's picture.
std::string GateScene(const std::string& fields) {
  // The point names run against their use: a leaf rests at Platform1Point while the gate is closed
  // and at Platform1ClosedPoint while it is open. Leaf1 thus travels from y = 1 to y = 3 and Leaf2
  // from -1 to -3. `fields` must not be empty here, as the text before it ends in a comma. The
  // null in gateTriggers checks that an empty entry is passed over.
  return TrapObject("TriggerGateButtonChecker", 6,
             R"("Gate": true, "GateTrigger": "#buttonPicture", "Platform1": "#leaf1", "Platform2": "#leaf2",
                "Platform1Point": "#p1Closed", "Platform1ClosedPoint": "#p1Open", "Platform2Point": "#p2Closed",
                "Platform2ClosedPoint": "#p2Open", "PlatformsSpeed": 4, "gateTriggers": ["#blockerObject", null],
                "KeyGateSprite": "gate_button_key", )" + fields,
             R"({"id": "buttonPicture", "name": "Picture", "components": [{"class": "SpriteRenderer", "picture": "gate_button"}]})") +
         R"(, {"id": "leaf1", "name": "Leaf1", "position": [10, 1]}, {"id": "leaf2", "name": "Leaf2", "position": [10, -1]},
            {"id": "p1Closed", "name": "P1Closed", "position": [10, 1]}, {"id": "p1Open", "name": "P1Open", "position": [10, 3]},
            {"id": "p2Closed", "name": "P2Closed", "position": [10, -1]}, {"id": "p2Open", "name": "P2Open", "position": [10, -3]},
            {"id": "blockerObject", "name": "Blocker", "position": [10, 0], "components": [
              {"class": "BoxArea", "size": [0.5, 2]}]})";
}

// Reads a gate's state from three sides: the flag in its Traps, the blocking box and the picture
// on the button.
class GateTest : public TrapsTest {
 protected:
  void LoadGate(const std::string& fields) {
    LoadWith(GateScene(fields));
    gate = &Trap("TriggerGateButtonChecker");
  }
  Vec3 At(const char* name) { return Obj(name).transform.position(); }
  bool Blocking() { return Obj("Blocker").GetComponent<BoxArea>()->enabled; }
  bool Mirrored() { return Obj("TriggerGateButtonChecker/Picture").GetComponent<SpriteRenderer>()->FlipX(); }
  Traps* gate = nullptr;
};

TEST_F(GateTest, AHookGateTogglesOnEveryHitAndItsLeavesGlideToTheirPoints) {
  LoadGate(R"("doClosing": true)");
  // Lets the gate take up its starting state before it is read.
  Frames(1);
  EXPECT_FALSE(gate->opened());
  EXPECT_TRUE(Blocking());

  gate->DoGate();
  // The flag, the blocking box and the picture change within the call itself; only the leaves need
  // frames to follow.
  EXPECT_TRUE(gate->opened());
  EXPECT_FALSE(gate->doClosing);
  EXPECT_FALSE(Blocking());
  EXPECT_TRUE(Mirrored());
  Frames(6);  // 0.1 s at 4 units/s: part way
  // 4 units/s for 0.1 s is 0.4, so the leaf has gone from 1 to 1.4 of its way to 3.
  EXPECT_NEAR(At("Leaf1").y, 1.4f, 1e-3f);
  Seconds(1);
  // Compared exactly: the 2 units take 0.5 s, and after that the leaf must rest on its point
  // without overshooting or trembling around it.
  EXPECT_EQ(At("Leaf1"), At("P1Open"));
  EXPECT_EQ(At("Leaf2"), At("P2Open"));

  gate->DoGate();  // the second hit closes it again
  EXPECT_FALSE(gate->opened());
  EXPECT_TRUE(Blocking());
  EXPECT_FALSE(Mirrored());
  Seconds(1);
  EXPECT_EQ(At("Leaf1"), At("P1Closed"));
  EXPECT_EQ(At("Leaf2"), At("P2Closed"));
}

TEST_F(GateTest, AGateWhoseDoClosingIsClearStartsOpen) {
  LoadGate(R"("doClosing": false)");
  Seconds(1);
  // No hit was given, so the open state comes from the scene field alone.
  EXPECT_TRUE(gate->opened());
  EXPECT_EQ(At("Leaf1"), At("P1Open"));
}

TEST_F(GateTest, TheHookEnteringTheButtonTogglesTheGate) {
  LoadGate(R"("doClosing": true)");
  SceneObject& hook_head = *Find("Hook");
  // The hook has to be active before it is moved, or it would not meet the button's trigger at (6,
  // 0).
  hook_head.SetActive(true);
  MoveTo(hook_head, {6, 0, 0});
  EXPECT_TRUE(gate->opened());
}

TEST_F(GateTest, AKeyGateOpensOnceWithAKeyAndIgnoresTheHook) {
  LoadGate(R"("doClosing": true, "KeyGate": true)");
  // Tried while the gate is closed, and again at the end while it is open, since a key gate must
  // ignore the hook in both states.
  gate->DoGate();
  EXPECT_FALSE(gate->opened()) << "the hook does nothing to a key gate";

  // Set by hand to stand for a hero who is carrying a key; the gate clears it when it uses the key
  // up.
  hero->pickOnce = true;
  // Held by Ref because the gate destroys the key, and the check that follows has to survive that.
  Ref<SceneObject> key = &Carried("Key", "Pickable");
  MoveTo(*key, {6, 0, 0});
  EXPECT_TRUE(gate->opened());
  EXPECT_TRUE(!key || key->destroyed()) << "the key is used up";
  EXPECT_FALSE(hero->pickOnce) << "he may pick up another key";
  EXPECT_FALSE(Blocking());
  EXPECT_EQ(Obj("TriggerGateButtonChecker/Picture").GetComponent<SpriteRenderer>()->picture, "gate_button_key");

  hero->pickOnce = true;
  Ref<SceneObject> second = &Carried("SecondKey", "Pickable");
  MoveTo(*second, {6, 0, 0});
  // The gate is already open, so it must neither consume this key nor clear pickOnce, or the hero
  // would lose a key for nothing.
  EXPECT_TRUE(second && !second->destroyed()) << "a second key stays with the hero";
  EXPECT_TRUE(hero->pickOnce);
  gate->DoGate();
  EXPECT_TRUE(gate->opened()) << "an open key gate never closes";
}

TEST_F(TrapsTest, AFanBlowsAndRestsAndPushesTheHeroOnlyWhileItBlows) {
  // A tall fan area around the hero's spot, blowing up for 1 s and resting for 1 s.
  LoadWith(R"({"id": "fan", "name": "Fan", "position": [0, 0], "components": [{"class": "Body", "type": "kinematic"},
      {"class": "BoxArea", "size": [3, 40], "isTrigger": true},
      {"class": "Traps", "isFan": true, "WaitToStopPush": 1, "WaitToPush": 1, "PushDirct": [0, 1, 0]}]})");
  // The area reaches from y = -20 to 20, so the hero stays inside it however far the pushes of
  // this test carry him.
  Traps& fan = Trap("Fan");
  hero->FanPushPower = 4;
  Body* hero_body = hero->GetComponent<Body>();
  if (hero_body) hero_body->type = "kinematic";  // only the fan moves him
  Frames(3);
  EXPECT_TRUE(fan.blowing());
  // The fan's own power is still 1 here while the hero has 4, which lets the distance below show
  // whose value counts.
  EXPECT_FLOAT_EQ(fan.PushPower, 1);
  const float start = hero->transform().position().y;
  Seconds(0.5f);
  const float pushed = hero->transform().position().y;
  // 4 units/s over 0.5 s is 2 units; the tolerance covers a few frames.
  EXPECT_NEAR(pushed - start, 4 * 0.5f, 0.2f) << "pushed by the hero's FanPushPower";

  // By now 0.05 + 0.5 + 0.6 = 1.15 s have passed, which is beyond the 1 s of blowing and well
  // before the rest ends at about 2 s.
  Seconds(0.6f);  // resting now
  EXPECT_FALSE(fan.blowing());
  const float rested = hero->transform().position().y;
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(hero->transform().position().y, rested);

  // This brings the time to about 2.25 s, some 0.25 s into the second blow. At 4 units/s that is
  // about 1 unit, hence the bound of 0.5. He never left the area, so the push must resume without
  // a new entry into the trigger.
  Seconds(0.6f);  // blowing again, and he is still inside
  EXPECT_TRUE(fan.blowing());
  EXPECT_GT(hero->transform().position().y, rested + 0.5f);
}

// A fan's times of 0 or less end that phase at the next frame: the fan takes turns every frame,
// pushing on the frames it blows, and its cycle never stalls nor runs away within one frame.
TEST_F(TrapsTest, AFanWithTimesOfZeroOrLessTakesTurnsEveryFrame) {
  struct Case {
    float stop, rest;
  };
  // Covers both times at zero, both below it, and one of each in either order, because each phase
  // must end by itself whatever the other's time is.
  for (const Case c : {Case{0, 0}, Case{-1, -1}, Case{-5, 0}, Case{0, -0.5f}}) {
    SCOPED_TRACE(std::to_string(c.stop) + " / " + std::to_string(c.rest));
    LoadWith(R"({"id": "fan", "name": "Fan", "position": [0, 0], "components": [{"class": "Body", "type": "kinematic"},
        {"class": "BoxArea", "size": [3, 40], "isTrigger": true},
        {"class": "Traps", "isFan": true, "WaitToStopPush": )" + std::to_string(c.stop) +
             R"(, "WaitToPush": )" + std::to_string(c.rest) + R"(, "PushDirct": [0, 1, 0]}]})");
    Traps& fan = Trap("Fan");
    hero->FanPushPower = 4;
    if (Body* hero_body = hero->GetComponent<Body>()) hero_body->type = "kinematic";
    // Lets the fan start its cycle before the phases are compared; which phase it is in at that
    // moment does not matter.
    Frames(3);
    const float start = hero->transform().position().y;
    int blowing = 0;
    bool last = fan.blowing(), alternated = true;
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      // Once false it stays false, so a single frame without a change of phase fails the case.
      alternated = alternated && fan.blowing() != last;
      last = fan.blowing();
      blowing += last;
    }
    EXPECT_TRUE(alternated);
    // Strict alternation over 60 frames gives 30 blowing ones whichever phase comes first.
    EXPECT_EQ(blowing, 30);
    EXPECT_GT(hero->transform().position().y, start) << "pushed on the frames it blows";
  }
}

TEST_F(TrapsTest, TheChosenFriendSetsEveryFansPushPowerAndNoOtherTraps) {
  LoadWith(TrapObject("Fan", -20, R"("isFan": true, "WaitToStopPush": 1, "WaitToPush": 1)") + ", " +
           TrapObject("Blade", -25, ""));
  // Both traps must have started before the friend is chosen, so that the value is not overwritten
  // by their start.
  Frames(1);
  hero->SetAnimal();
  // If this were 1, the next check would pass even though nothing had been handed to the fan.
  ASSERT_NE(hero->FanPushPower, 1) << "a friend whose push differs from the fan's start value";
  EXPECT_FLOAT_EQ(Trap("Fan").PushPower, hero->FanPushPower);
  EXPECT_FLOAT_EQ(Trap("Blade").PushPower, 0);
}

/// A shooter at (5, 0) whose turning head carries the muzzle, and the arrow it clones (far away).
std::string ShooterScene(const std::string& arrow_fields = "") {
  // The muzzle sits 0.5 up from the head, so the head's up axis is the line of fire. The original
  // bolt is an active object at x = -50, far from every test. `arrow_fields` is joined directly
  // after a value, so unlike the `fields` of TrapObject it has to bring its own leading comma.
  return TrapObject("Shooter", 5,
             R"("Arrower": true, "Arrow": "#bolt", "ArrowPoint": "#muzzle", "RotateArrowerPoint": "#head",
                "ArrowerRotateSpeed": 100, "WaitToShoot": 0.5, "Range": 8)",
             R"({"id": "head", "name": "Head", "children": [{"id": "muzzle", "name": "Muzzle", "position": [0, 0.5]}]})") +
         R"(, )" + TrapObject("bolt", -50, R"("ArrowIs": true, "ArrowSpeed": 6, "ImpactEffect": "#impact")" + arrow_fields) +
         R"(, {"id": "impact", "name": "Impact", "active": false})";
}

class ShooterTest : public TrapsTest {
 protected:
  // Leaves out the inherited setup, as each test loads the scene it needs.
  void SetUp() override {}
  void LoadShooter(const std::string& arrow_fields = "") {
    LoadWith(ShooterScene(arrow_fields));
    shooter = &Trap("Shooter");
  }
  /// Arrows spawned by the shooter (beside the original).
  int Arrows() { return CountLive("bolt") - 1; }
  /// The last arrow the shooter spawned.
  Traps* Spawned() {
    Traps* last = nullptr;
    // Clones share the original's name and its ArrowIs, so only the address tells them apart. The
    // result is the last one in FindAll's order, or null when nothing has been spawned, and
    // callers check for that.
    for (Traps* t : scene().FindAll<Traps>())
      if (t->ArrowIs && &t->object() != &Obj("bolt")) last = t;
    return last;
  }
  Traps* shooter = nullptr;
};

TEST_F(ShooterTest, TurnsTowardTheHeroAndFiresWhileTheRaySeesHim) {
  LoadShooter();
  hero->Immoral = true;  // watch the arrows, not the kill
  // An invulnerable hero counts as out of range, so the shooter runs these frames without a
  // target, and the time below starts when he becomes one.
  Frames(2);
  hero->Immoral = false;
  Seconds(0.3f);
  EXPECT_TRUE(shooter->in_range());
  // A rotation of 90 turns the up axis from +y to -x, the way from the shooter at x = 5 to the
  // hero at the origin.
  EXPECT_NEAR(Obj("Shooter/Head").transform.rotation(), 90, 1) << "the muzzle's up axis points at the hero";
  EXPECT_TRUE(shooter->touching());
  EXPECT_TRUE(shooter->shooting());
  // Only 0.3 s have passed, less than WaitToShoot, so the first arrow must not wait for that
  // interval.
  ASSERT_EQ(Arrows(), 1);
  ASSERT_NE(Spawned(), nullptr);
  EXPECT_TRUE(Spawned()->transform().IsChildOf(Obj("Shooter/Head/Muzzle"))) << "held at the muzzle";
  Seconds(0.5f);
  // The interval counts from the first arrow: with 0.8 s gone there has been time for a second one
  // and not for a third.
  EXPECT_EQ(Arrows(), 2) << "one more every WaitToShoot";
}

TEST_F(ShooterTest, AnObstacleOnItsLayersHidesTheHeroYetItStillTurns) {
  // The wall stands at x = 3, between the shooter at 5 and the hero at 0. He is 5 away with a
  // Range of 8, so range and aim hold while only the ray is blocked.
  LoadWith(ShooterScene() + R"(, {"name": "Wall", "position": [3, 0], "components": [{"class": "BoxArea", "size": [0.3, 3]}]})");
  shooter = &Trap("Shooter");
  Seconds(1);
  EXPECT_TRUE(shooter->in_range());
  EXPECT_NEAR(Obj("Shooter/Head").transform.rotation(), 90, 1);
  EXPECT_FALSE(shooter->touching());
  EXPECT_EQ(Arrows(), 0);
}

// An arrow already at the muzzle runs on its own once spawned: losing the target stops new ones
// but must not leave this one hanging there.
TEST_F(ShooterTest, LeavingRangeStopsShootingButASpawnedArrowStillLaunchesAndFlies) {
  LoadShooter();
  Seconds(0.3f);
  ASSERT_EQ(Arrows(), 1);
  hero->Immoral = true;  // counts as out of range
  // 12 frames are 0.2 s, which gives the shooter time to notice that its target is gone.
  Frames(12);
  EXPECT_FALSE(shooter->in_range());
  EXPECT_FALSE(shooter->shooting());
  Seconds(1.2f);
  EXPECT_EQ(Arrows(), 1) << "no new arrow";
  Traps* arrow = Spawned();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->launched());
  EXPECT_EQ(arrow->transform().parent(), nullptr) << "detached at launch";
  const Vec3 before = arrow->transform().position();
  Frames(6);
  // ArrowSpeed is 6 and six frames last 0.1 s, so the arrow covers 0.6 units.
  EXPECT_NEAR((arrow->transform().position() - before).Length(), 6 * 0.1f, 1e-3f) << "flies at ArrowSpeed";
}

TEST_F(TrapsTest, AnExplosiveArrowThatHitsAWallKillsTheHeroWithinItsRadius) {
  struct Case {
    float hero_x;
    bool killed;
  };
  // The wall's left face is at x = 2.8 and the bolt reaches 0.1 ahead of its centre, so it breaks
  // near (2.7, 5). From there the hero at (2.5, 5.8) is about 0.8 away, inside the Radius of 1.5,
  // while the one at (-3, 5.8) is nearly 6 away.
  for (const Case c : {Case{2.5f, true}, Case{-3, false}}) {
    SCOPED_TRACE(c.hero_x);
    // Flying right (rotation -90 turns its up axis to +x) into a wall at x = 3.
    LoadWith(R"({"id": "arrow", "name": "Bolt", "position": [1, 0], "rotation": -90, "components": [
        {"class": "Body", "type": "kinematic"}, {"class": "BoxArea", "size": [0.2, 0.2], "isTrigger": true},
        {"class": "Traps", "ArrowIs": true, "ExplosiveArrow": true, "Radius": 1.5, "ArrowSpeed": 6,
         "ImpactEffect": "#impact"}]},
      {"id": "impact", "name": "Impact", "active": false},
      {"name": "Wall", "position": [3, 5], "components": [{"class": "BoxArea", "size": [0.4, 2]}]})");
    hero->transform().SetPosition({c.hero_x, 5, 0});
    Ref<SceneObject> bolt = &Obj("Bolt");
    // Raised to the height of the wall's centre; at the y = 0 of the scene text it would pass
    // below the wall, which begins at y = 4.
    bolt->transform.SetPosition({1, 5, 0});
    Seconds(0.5f);
    hero->transform().SetPosition({c.hero_x, 5.8f, 0});  // beside the wall, out of the arrow's path
    Seconds(1);
    EXPECT_TRUE(!bolt || bolt->destroyed()) << "broken on the wall";
    // The inactive original is counted too, so it is taken off.
    EXPECT_EQ(CountLive("Impact") - 1, 1) << "one impact beside the template";
    EXPECT_EQ(hero->KillOnce, c.killed);
  }
}

TEST_F(TrapsTest, AFireArrowScattersOneTumblingFlameOfEachTemplateAndNoImpact) {
  // `firess` has a null between its two templates, so the ember appears only if the scattering
  // goes on past an empty entry.
  LoadWith(R"({"id": "arrow", "name": "Bolt", "position": [1, 5], "rotation": -90, "components": [
      {"class": "Body", "type": "kinematic"}, {"class": "BoxArea", "size": [0.2, 0.2], "isTrigger": true},
      {"class": "Traps", "ArrowIs": true, "FireArrow": true, "ArrowSpeed": 6, "ImpactEffect": "#impact",
       "FirePoint": "#arrow", "firess": ["#flame", null, "#ember"]}]},
    {"id": "impact", "name": "Impact", "active": false},
    {"id": "flame", "name": "Flame", "position": [0, -40], "components": [{"class": "Body", "type": "kinematic"}]},
    {"id": "ember", "name": "Ember", "position": [0, -40], "components": [{"class": "Body", "type": "kinematic"}]},
    {"name": "Wall", "position": [3, 5], "components": [{"class": "BoxArea", "size": [0.4, 2]}]})");
  Seconds(1.5f);
  EXPECT_EQ(CountLive("Impact") - 1, 0) << "fire arrows leave no impact";
  for (const char* name : {"Flame", "Ember"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(CountLive(name), 2) << "the original and one clone";
    // The originals lie at y = -40 and the clones start at the arrow near y = 5, so the height
    // picks out the clones. They are copied from kinematic bodies, and must have been made dynamic
    // to tumble.
    for (Body* body : scene().FindAll<Body>())
      if (body->object().name == name && body->object().transform.position().y > -30)
        EXPECT_EQ(body->body_type(), BodyType::Dynamic);
  }
}

TEST_F(TrapsTest, ADropperWithWaitZeroDropsOneCloneEveryFrame) {
  LoadWith(TrapObject("Dropper", -20, R"("Droping": true, "Drop": "#rock", "Wait": 0, "positions": ["#spot"])") +
           R"(, {"id": "rock", "name": "Rock", "active": false}, {"id": "spot", "name": "Spot", "position": [-20, 8]})");
  Frames(1);
  // Taken as a base so that the inactive original and whatever fell during the first frame drop
  // out of the difference.
  const int first = CountLive("Rock");
  Frames(5);
  EXPECT_EQ(CountLive("Rock") - first, 5);
}

// Null entries in the lists: a platform stops for good on reaching a null waypoint, and a dropper
// whose pick is a null spot drops nothing that time.
TEST_F(TrapsTest, NullWaypointsAndSpotsStopThePlatformAndDropNothing) {
  // A lies 2 units away, reached in 0.2 s at speed 10. In the 2 s that follow, a platform that
  // skipped the null would leave for B at x = -30. The dropper's Wait of 0 gives it a pick on
  // every frame, each of them null.
  LoadWith(TrapObject("Platform", -20, R"("PlatFormMove": true, "Platform": "#Platform", "Speed": 10,
               "Points": ["#a", null, "#b"])") +
           R"(, {"id": "a", "name": "A", "position": [-18, 0]}, {"id": "b", "name": "B", "position": [-30, 0]}, )" +
           TrapObject("Dropper", 20, R"("Droping": true, "Drop": "#rock", "Wait": 0, "positions": [null])") +
           R"(, {"id": "rock", "name": "Rock", "active": false})");
  Seconds(2);
  EXPECT_FLOAT_EQ(Obj("Platform").transform.position().x, -18) << "held on the waypoint before the null one";
  EXPECT_EQ(CountLive("Rock"), 1) << "the inactive original alone";
}

TEST_F(TrapsTest, AWalkerRisesThenRunsLeftAndItsDoubledSpeedDoublesItsSpin) {
  LoadWith(TrapObject("Walker", -20, R"("Walker": true, "Rotate": true, "Holder": "#Walker", "Parent": "#Walker",
      "WalkSpeed": 5, "Speed": 30)"));
  Traps& walker = Trap("Walker");
  // The walker removes its holder at the end of its run, so a plain pointer could not be checked
  // there.
  Ref<SceneObject> holder = &Obj("Walker");
  Seconds(1);
  EXPECT_TRUE(walker.rising());
  // The climb is 1 unit in 1 s although WalkSpeed is 5, so that speed belongs to the run and not
  // to the rise.
  EXPECT_NEAR(holder->transform.position().y, 1, 0.05f);
  EXPECT_NEAR(holder->transform.rotation(), -30, 1);
  Seconds(1.5f);
  EXPECT_TRUE(walker.running());
  // The switch from rising to running doubles Speed from 30 to 60 once; the trap's own field
  // changes, so scene data gives only the starting value.
  EXPECT_FLOAT_EQ(walker.Speed, 60);
  const float x = holder->transform.position().x, turn = holder->transform.rotation();
  Seconds(0.5f);
  // 5 units/s to the left for 0.5 s is 2.5 units, and the spin in the same time is 60 * 0.5 = 30
  // degrees clockwise.
  EXPECT_NEAR(holder->transform.position().x, x - 2.5f, 0.05f);
  // The remainder keeps a wrap of the angle from spoiling the difference: going from 10 to 340
  // gives 330, which becomes -30.
  EXPECT_NEAR(std::remainder(holder->transform.rotation() - turn, 360.0f), -30, 1);
  Seconds(3);
  EXPECT_TRUE(!holder || holder->destroyed());
}

TEST_F(TrapsTest, APlatformTravelsItsWaypointsInALoop) {
  LoadWith(TrapObject("Lift", -20, R"("PlatFormMove": true, "Platform": "#Lift", "Speed": 10, "Points": ["#a", "#b"])") +
           R"(, {"id": "a", "name": "A", "position": [-20, 2]}, {"id": "b", "name": "B", "position": [-18, 2]})");
  Traps& lift = Trap("Lift");
  Seconds(0.3f);
  // A is 2 units off and is reached after 0.2 s, so at 0.3 s the lift is about halfway to B.
  EXPECT_EQ(lift.count(), 1);
  // Steps one frame at a time and stops as soon as the index wraps, because the lift must still be
  // standing on B for the position check. The limit of 30 frames ends the loop if it never wraps.
  for (int i = 0; i < 30 && lift.count() != 0; ++i) Frames(1);
  EXPECT_EQ(lift.count(), 0) << "back to the first waypoint";
  EXPECT_LT((Obj("Lift").transform.position() - Obj("B").transform.position()).Length(), 1e-4f);
}

TEST_F(TrapsTest, BehavioursWithoutTheirSceneDataStandStill) {
  // Nothing to spin, walk, move, drop or shoot with: each step skips, nothing breaks.
  LoadWith(TrapObject("Broken", -20, R"("Rotate": true, "Walker": true, "PlatFormMove": true, "Points": [],
      "Droping": true, "Wait": 0, "positions": [], "Arrower": true, "Range": 50, "DestroyIt": true,
      "TimeToDestroy": 0.1, "Gate": true, "isFan": true)"));
  Seconds(3);
  // DestroyIt is set with a time of 0.1 s, yet the object must still stand after 3 s.
  EXPECT_FALSE(Obj("Broken").destroyed());
  // Called by hand as well, since without a hook or key nothing else would reach the gate code
  // with its leaves, points and picture unset.
  Trap("Broken").DoGate();
  Trap("Broken").ManualOpenGate();
}

}  // namespace
}  // namespace grapnel::testing
