// Physics world tests: trigger contacts of every body type, layers, bodies, stepping and queries.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics.h"
#include "test_scene.h"

namespace grapnel {
namespace {

/// Writes "Self hook Other" for each trigger hook, and runs an optional action.
class Recorder : public Component {
  GRAPNEL_COMPONENT(Recorder)
 public:
  // Not owned. While it is null nothing is written, as with a clone of a template's Recorder until
  // the test sets it.
  std::vector<std::string>* log = nullptr;
  std::function<void(const std::string& hook, Area& other)> action;

  void OnTriggerEnter(Area& other) override { Note("enter", other); }
  void OnTriggerStay(Area& other) override { Note("stay", other); }
  void OnTriggerExit(Area& other) override { Note("exit", other); }

 private:
  // Writes the line before running the action, because an action may destroy or free objects, and
  // the log must already show the hook that led to it.
  void Note(const std::string& hook, Area& other) {
    if (log) log->push_back(object().name + " " + hook + " " + other.object().name);
    if (action) action(hook, other);
  }
};
void Recorder::Describe(ClassBuilder<Recorder>&) {}

using Log = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
 protected:
  // Objects made by a test therefore enter a scene that has begun. A test that replaces the engine
  // has to call Begin again itself.
  void SetUp() override { scene().Begin("T"); }

  // Looked up through the engine on each call, so this and world() follow along when a test swaps
  // in a new engine.
  Scene& scene() { return engine->scene(); }
  PhysicsWorld& world() { return scene().physics(); }

  // The size is the full width and height, centred on the position: a unit box at the origin spans
  // -0.5 to 0.5.
  SceneObject* Box(const std::string& name, Vec2 position, Vec2 size = {1, 1}, bool trigger = false) {
    SceneObject* o = scene().CreateObject(name);
    o->transform.SetPosition(position);
    auto* area = o->AddComponent<BoxArea>();
    area->size = size;
    area->is_trigger = trigger;
    return o;
  }
  SceneObject* Circle(const std::string& name, Vec2 position, float radius, bool trigger = false) {
    SceneObject* o = scene().CreateObject(name);
    o->transform.SetPosition(position);
    auto* area = o->AddComponent<CircleArea>();
    area->radius = radius;
    area->is_trigger = trigger;
    return o;
  }
  // All recorders share one log, so a test can compare the order of hooks across objects and not
  // just their number.
  Recorder* Record(SceneObject* o) {
    auto* r = o->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  // Gravity is off, so a dynamic body stays where its transform puts it and contacts depend on the
  // test's own moves alone.
  Body* AddBody(SceneObject* o, const std::string& type) {
    auto* b = o->AddComponent<Body>();
    b->type = type;
    b->gravity_scale = 0;
    return b;
  }
  /// Frames of exactly one physics step each.
  void Steps(int n) { testing::RunFrames(*engine, n, PhysicsWorld::kFixedStep); }
  /// The names of the objects of the areas, in order.
  static std::vector<std::string> Names(const std::vector<Area*>& areas) {
    std::vector<std::string> out;
    for (Area* a : areas) out.push_back(a->object().name);
    return out;
  }

  std::unique_ptr<Engine> engine = testing::MakeEngine();
  Log log;
};

// --- Trigger contacts ----------------------------------------------------------------------------

class TriggerBodyTypes : public PhysicsTest, public ::testing::WithParamInterface<const char*> {};

// A trigger meets a mover carried by its transform, whatever body the mover has (none is a
// static shape of its own): enter once, stay on every step, exit once, to both sides in order.
TEST_P(TriggerBodyTypes, EnterStayEveryStepExit) {
  SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
  SceneObject* mover = Box("Mover", {10, 0});
  // For "none" the mover's area has no body above it.
  if (std::string(GetParam()) != "none") AddBody(mover, GetParam());
  Record(zone);
  Record(mover);

  Steps(1);
  EXPECT_TRUE(log.empty());
  // The mover now spans x = 0 to 1, inside the zone's -1 to 1. It jumped there from x = 10 with no
  // step in between.
  mover->transform.SetPosition({0.5f, 0});
  Steps(1);
  EXPECT_EQ(log, (Log{"Zone enter Mover", "Mover enter Zone"}));
  log.clear();
  Steps(3);
  EXPECT_EQ(log, (Log{"Zone stay Mover", "Mover stay Zone", "Zone stay Mover", "Mover stay Zone", "Zone stay Mover",
                      "Mover stay Zone"}));
  log.clear();
  mover->transform.SetPosition({-10, 0});
  // The first step gives the exits and the second must add nothing, which shows that an exit is
  // not repeated.
  Steps(2);
  EXPECT_EQ(log, (Log{"Zone exit Mover", "Mover exit Zone"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerBodyTypes, ::testing::Values("none", "static", "kinematic", "dynamic"));

TEST_F(PhysicsTest, TwoTriggersMeetOnceAndSolidsWithoutTriggerNever) {
  Record(Circle("A", {0, 0}, 1, true));
  Record(Circle("B", {1, 0}, 1, true));
  // C and D overlap by half a unit, yet neither is a trigger, so they add nothing to the log.
  Record(Box("C", {20, 0}));
  Record(Box("D", {20.5f, 0}));
  Steps(1);
  EXPECT_EQ(log, (Log{"A enter B", "B enter A"}));
}

TEST_F(PhysicsTest, BodyObjectHearsItsChildAreasContacts) {
  SceneObject* hero = scene().CreateObject("Hero");
  AddBody(hero, "kinematic");
  // The hero has a body but no area of its own. It hears the contact as the owner of the body that
  // carries Feet, while Ground is told only of the area it met, hence "Ground enter Feet" and no
  // line naming Hero.
  SceneObject* feet = Box("Feet", {0, 0}, {1, 1}, true);
  feet->transform.SetParent(hero);
  Record(hero);
  Record(feet);
  Record(Box("Ground", {0, 0.5f}));
  Steps(1);
  EXPECT_EQ(log, (Log{"Feet enter Ground", "Hero enter Ground", "Ground enter Feet"}));
  EXPECT_EQ(feet->GetComponent<Area>()->body(), hero->GetComponent<Body>());
}

TEST_F(PhysicsTest, ContactEndsWhenAnAreaLeavesThePhysics) {
  // Each way gets the visitor, whose parent holds the body. The one that destroys calls scene()
  // when it runs, so it acts on the engine built for its own case.
  const std::vector<std::pair<const char*, std::function<void(SceneObject*)>>> ways = {
      {"deactivate", [](SceneObject* o) { o->SetActive(false); }},
      {"disable", [](SceneObject* o) { o->GetComponent<Area>()->enabled = false; }},
      {"deactivate parent", [](SceneObject* o) { o->transform.parent()->SetActive(false); }},
      {"destroy", [this](SceneObject* o) { scene().Destroy(o); }},
      {"disable body", [](SceneObject* o) { o->transform.parent()->GetComponent<Body>()->enabled = false; }},
  };
  for (auto& [name, leave] : ways) {
    SCOPED_TRACE(name);
    engine = testing::MakeEngine();
    scene().Begin("T");
    // The exit line of the case before is still in the log here.
    log.clear();
    SceneObject* holder = scene().CreateObject("Holder");
    AddBody(holder, "kinematic");
    SceneObject* visitor = Box("Visitor", {0, 0});
    visitor->transform.SetParent(holder);
    Record(Box("Zone", {0, 0}, {2, 2}, true));
    Steps(1);
    log.clear();
    leave(visitor);
    // One step is enough for the exit; the other two show that it comes once and that no stay
    // follows.
    Steps(3);
    EXPECT_EQ(log, (Log{"Zone exit Visitor"}));
    // Only Zone is left at the origin, so the area that left is gone from queries as well as from
    // contacts.
    EXPECT_TRUE(world().OverlapPoint({0, 0}).size() == 1);
  }
}

TEST_F(PhysicsTest, FreeingAnAreaEndsItsContactsAtOnce) {
  SceneObject* visitor = Box("Visitor", {0, 0});
  Record(visitor);
  Record(Box("Zone", {0, 0}, {2, 2}, true));
  Steps(1);
  log.clear();
  // Freed before any physics step saw it leave: the survivor hears the exit right away.
  scene().Destroy(visitor);
  scene().FlushDestroys();
  // The visitor has a Recorder too, but the one being freed logs no exit.
  EXPECT_EQ(log, (Log{"Zone exit Visitor"}));
  Steps(2);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(PhysicsTest, HookThatDestroysTheOtherObject) {
  SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
  Recorder* r = Record(zone);
  r->action = [this](const std::string& hook, Area& other) {
    if (hook == "enter") scene().Destroy(&other.object());
  };
  // The Ref turns false once the object is freed, so the test can ask about it later without
  // touching a dangling pointer.
  Ref<SceneObject> visitor(Box("Visitor", {0, 0}));
  Record(visitor.get());
  Steps(3);
  EXPECT_FALSE(visitor);
  // The visitor still heard its enter (it was only marked); each side got one exit at most.
  EXPECT_EQ(log[0], "Zone enter Visitor");
  EXPECT_EQ(log[1], "Visitor enter Zone");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Zone exit Visitor"), 1);
  // Destroyed during its enter, the visitor is gone before a later step could report a stay.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Zone stay Visitor"), 0);
}

TEST_F(PhysicsTest, HookThatClonesAnObjectInsideTheTrigger) {
  SceneObject* spark = scene().CreateTemplate("Spark");
  spark->AddComponent<CircleArea>()->radius = 0.25f;
  // The template's log stays null; each clone is given the log in the action below.
  spark->AddComponent<Recorder>();
  SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
  Recorder* r = Record(zone);
  int clones = 0;
  r->action = [&](const std::string& hook, Area& other) {
    // The clone enters the zone as well, so without the check on the name each clone would make
    // another one.
    if (hook != "enter" || other.object().name != "Visitor") return;
    SceneObject* copy = scene().Clone(*spark, {0.5f, 0, 0}, 0);
    copy->GetComponent<Recorder>()->log = &log;
    ++clones;
  };
  Box("Visitor", {0, 0});
  Steps(1);
  EXPECT_EQ(clones, 1);
  // The clone was made while hooks were being delivered, so its own contact waits for the next
  // step. Visitor has no Recorder, which leaves only the zone's side.
  EXPECT_EQ(log, (Log{"Zone enter Visitor"}));
  log.clear();
  Steps(1);
  // Enters come before stays, so the new Spark is reported ahead of the older Visitor.
  EXPECT_EQ(log, (Log{"Zone enter Spark", "Spark enter Zone", "Zone stay Visitor"}));
}

// Areas shuffled about for many steps, some still, some turned: every step's hooks are exactly
// those of a brute-force test of every pair with Box2D's overlap test, in pair order (exits,
// then enters, then stays), whatever stayed in place, moved a hair or jumped.
TEST_F(PhysicsTest, TriggerHooksMatchABruteForceTestOfEveryPair) {
  // The test's own record of where each area should be. The brute-force check reads this and not
  // the scene, so it stays independent of what is being tested.
  struct Placed {
    SceneObject* object;
    bool circle, trigger;
    float size;  // a circle's radius or a box's half side
    Vec2 at;
    float degrees;
    int layer;
  };
  // Layers are dealt out as 0, 1 and 2 in turn, so this makes some overlapping pairs count as not
  // touching.
  world().SetLayersCollide(1, 2, false);
  std::uint32_t state = 7;
  // A fixed seed repeats the same sequence on every run. The state wraps at 32 bits, and its upper
  // 24 bits divided by 2^24 give a value from 0 up to but not including 1; 24 bits fit a float
  // exactly, so it never rounds up to 1.
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  auto name_of = [](int i) {
    std::string name = "A";
    name += std::to_string(i);
    return name;
  };
  constexpr int kAreas = 40;
  constexpr float kField = 8;
  // Zero is listed twice, so half of the turns set a box straight.
  const float kTurns[] = {0, 0, 90, 30};
  std::vector<Placed> areas;
  for (int i = 0; i < kAreas; ++i) {
    // Braces evaluate their values from left to right, which fixes the order of the calls to
    // next(). Every third area is a circle, and sizes run from 0.2 to just under 1.
    Placed p{nullptr, i % 3 == 0, next() < 0.5f, 0.2f + next() * 0.8f, {next() * kField, next() * kField}, 0, i % 3};
    std::string name = name_of(i);
    // Box takes full sizes while Placed keeps half of one, so a size of 0.5 becomes a unit box.
    p.object = p.circle ? Circle(name, p.at, p.size, p.trigger) : Box(name, p.at, {2 * p.size, 2 * p.size}, p.trigger);
    p.object->layer = p.layer;
    Record(p.object);
    areas.push_back(p);
  }
  using Touching = std::vector<std::pair<int, int>>;
  // Going through i and then j > i yields each pair once and in sorted order. The binary searches
  // below need that order, and so does the comparison with the log.
  auto brute_force = [&] {
    Touching out;
    for (int i = 0; i < kAreas; ++i) {
      for (int j = i + 1; j < kAreas; ++j) {
        const Placed& a = areas[i];
        const Placed& b = areas[j];
        if (!(a.trigger || b.trigger) || !world().LayersCollide(a.layer, b.layer)) continue;
        b2CircleShape circles[2];
        b2PolygonShape boxes[2];
        const b2Shape* shapes[2];
        b2Transform xf[2];
        for (int k = 0; k < 2; ++k) {
          const Placed& p = k == 0 ? a : b;
          circles[k].m_radius = p.size;
          // SetAsBox takes half sizes, so the stored value goes in unchanged. Both shapes are
          // filled in for each side, and the pointer picks the one that applies.
          boxes[k].SetAsBox(p.size, p.size);
          shapes[k] = p.circle ? static_cast<const b2Shape*>(&circles[k]) : &boxes[k];
          xf[k].Set(b2Vec2(p.at.x, p.at.y), p.degrees * kDegToRad);
        }
        if (b2TestOverlap(shapes[0], 0, shapes[1], 0, xf[0], xf[1])) out.emplace_back(i, j);
      }
    }
    return out;
  };
  // Empty at the start, so every pair touching after the first step is expected as an enter.
  Touching before;
  for (int step = 0; step < 60; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (Placed& p : areas) {
      // About 15% jump, 30% shift by at most 0.05 on each axis and 5% turn, if they are boxes. The
      // rest skip the transform calls entirely, which tests that an untouched area keeps its
      // contacts.
      float roll = next();
      if (roll < 0.15f) {
        p.at = {next() * kField, next() * kField};  // a jump
      } else if (roll < 0.45f) {
        p.at = p.at + Vec2{(next() - 0.5f) * 0.1f, (next() - 0.5f) * 0.1f};  // a hair
      } else if (roll < 0.5f && !p.circle) {
        p.degrees = kTurns[static_cast<int>(next() * 4) % 4];
      } else {
        continue;  // still
      }
      p.object->transform.SetPosition(p.at);
      p.object->transform.SetRotation(p.degrees);
    }
    log.clear();
    Steps(1);
    Touching now = brute_force();
    Log expected;
    // Both objects of a pair hear the hook, the one with the lower index first.
    auto note = [&](const char* hook, const std::pair<int, int>& pair) {
      std::string a = name_of(pair.first), b = name_of(pair.second);
      expected.push_back(a + " " + hook + " " + b);
      expected.push_back(b + " " + hook + " " + a);
    };
    auto in = [](const Touching& list, const std::pair<int, int>& pair) {
      return std::binary_search(list.begin(), list.end(), pair);
    };
    for (const auto& pair : before)
      if (!in(now, pair)) note("exit", pair);
    for (const auto& pair : now)
      if (!in(before, pair)) note("enter", pair);
    for (const auto& pair : now)
      if (in(before, pair)) note("stay", pair);
    // Stops at the first wrong step, since the steps after it build on the same contacts.
    ASSERT_EQ(log, expected);
    before = now;
  }
}

class ChangesWhileTouching
    : public PhysicsTest,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// A change to one area of a touching pair that keeps them touching is a stay, never an exit and
// a new enter; one that ends the touch is an exit.
TEST_P(ChangesWhileTouching, StayOrExit) {
  std::string change = GetParam().first;
  SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
  // Spans x = 0 to 1 inside a zone of -1 to 1, so the small changes below leave a clear overlap.
  SceneObject* visitor = Box("Visitor", {0.5f, 0});
  Record(zone);
  Steps(1);
  ASSERT_EQ(log, (Log{"Zone enter Visitor"}));
  log.clear();
  if (change == "grow") visitor->GetComponent<BoxArea>()->size = {1.5f, 1.5f};
  if (change == "move a hair") visitor->transform.SetPosition({0.51f, 0});
  if (change == "turn") visitor->transform.SetRotation(45);
  if (change == "become a trigger") visitor->GetComponent<Area>()->is_trigger = true;
  if (change == "move to a filtered layer") {
    // The rule alone would change nothing for this pair; it takes effect once the visitor is on
    // layer 5.
    world().SetLayersCollide(0, 5, false);
    visitor->layer = 5;
  }
  // The visitor is solid, so no trigger is left in the pair and the contact ends although the
  // shapes still overlap.
  if (change == "zone turns solid") zone->GetComponent<Area>()->is_trigger = false;
  if (change == "shrink out of reach") {
    // Both changes are needed. At x = 1.5 the old half width of 0.5 would still reach the zone's
    // edge at 1, while the new 0.25 stops at 1.25.
    visitor->transform.SetPosition({1.5f, 0});
    visitor->GetComponent<BoxArea>()->size = {0.5f, 0.5f};
  }
  Steps(1);
  EXPECT_EQ(log, (Log{std::string("Zone ") + GetParam().second + " Visitor"}));
}

INSTANTIATE_TEST_SUITE_P(Physics, ChangesWhileTouching,
                         ::testing::Values(std::pair{"grow", "stay"}, std::pair{"move a hair", "stay"},
                                           std::pair{"turn", "stay"}, std::pair{"become a trigger", "stay"},
                                           std::pair{"move to a filtered layer", "exit"},
                                           std::pair{"zone turns solid", "exit"},
                                           std::pair{"shrink out of reach", "exit"}));

// An area is synced again only when told of a change: each way a change reaches a trigger deep
// in a hierarchy (through an ancestor, a new parent, or its body going) is heard at the next step.
TEST_F(PhysicsTest, ChangesThatReachAnAreaThroughItsHierarchy) {
  // The change runs between two steps, and the hook is what Zone must hear at the second.
  struct Case {
    const char* name;
    std::function<void(SceneObject* root, SceneObject* middle, SceneObject* elsewhere)> change;
    const char* hook;
    /// A second change, and the hook it gives, where the case has one.
    std::function<void(SceneObject* root)> then = {};
    const char* then_hook = "";
  };
  const std::vector<Case> cases = {
      {"root moves away", [](SceneObject* root, SceneObject*, SceneObject*) { root->transform.SetPosition({10, 0}); }, "exit"},
      {"root turns in place", [](SceneObject* root, SceneObject*, SceneObject*) { root->transform.SetRotation(90); }, "stay"},
      {"middle goes under an object far off",
       [](SceneObject*, SceneObject* middle, SceneObject* elsewhere) { middle->transform.SetParent(elsewhere, false); }, "exit"},
      {"root off and on again",
       [](SceneObject* root, SceneObject*, SceneObject*) {
         // Both calls fall between two steps, so the contact counts as unbroken and gives a stay.
         root->SetActive(false);
         root->SetActive(true);
       },
       "stay"},
      {"body removed, root moved",
       [this](SceneObject* root, SceneObject*, SceneObject*) {
         // Flushing frees the body before the root moves, so the sensor must follow the root's
         // transform with no body to carry it.
         scene().DestroyComponent(root->GetComponent<Body>());
         scene().FlushDestroys();
         root->transform.SetPosition({10, 0});
       },
       "exit"},
      {"body disabled and enabled again",
       [](SceneObject* root, SceneObject*, SceneObject*) { root->GetComponent<Body>()->enabled = false; }, "exit",
       [](SceneObject* root) { root->GetComponent<Body>()->enabled = true; }, "enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine = testing::MakeEngine();
    scene().Begin("T");
    log.clear();
    SceneObject* root = scene().CreateObject("Root");
    AddBody(root, "kinematic");
    SceneObject* middle = scene().CreateObject("Middle", root);
    SceneObject* sensor = Circle("Sensor", {0, 0}, 0.5f, true);
    // With false the sensor keeps its local position. In the same way the case that moves Middle
    // under Elsewhere takes the whole branch to x = 30, out of Zone's reach.
    sensor->transform.SetParent(middle, false);
    SceneObject* elsewhere = scene().CreateObject("Elsewhere");
    elsewhere->transform.SetPosition({30, 0});
    // Only Zone has a Recorder, so each contact gives a single line.
    Record(Box("Zone", {0, 0}, {4, 1}));
    Steps(1);
    ASSERT_EQ(log, (Log{"Zone enter Sensor"}));
    log.clear();
    c.change(root, middle, elsewhere);
    Steps(1);
    EXPECT_EQ(log, (Log{std::string("Zone ") + c.hook + " Sensor"}));
    if (!c.then) continue;
    log.clear();
    c.then(root);
    Steps(1);
    EXPECT_EQ(log, (Log{std::string("Zone ") + c.then_hook + " Sensor"}));
  }
}

// Motion that Box2D makes (a falling body) and motion of a body by its transform both carry the
// trigger areas on that body into and out of contacts.
TEST_F(PhysicsTest, BodiesCarryTheirTriggerAreasIntoContacts) {
  // Its lower edge starts at 2.5 and the floor's top is at 0.5, a fall of 2 units. Being a trigger
  // it is not stopped by the floor, so the count also shows that it enters only once on its way
  // through.
  SceneObject* crate = Box("Crate", {0, 3}, {1, 1}, true);
  crate->AddComponent<Body>();  // dynamic, falls
  Record(Box("Floor", {0, 0}, {4, 1}));
  SceneObject* holder = scene().CreateObject("Holder");
  AddBody(holder, "kinematic");
  SceneObject* sensor = Circle("Sensor", {0, 0}, 0.5f, true);
  sensor->transform.SetParent(holder);
  // The sensor rides along to x = 10 and reaches 10.5, far from the wall's near side at 19.5.
  holder->transform.SetPosition({10, 0});
  Record(Box("Wall", {20, 0}));
  Steps(60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Floor enter Crate"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Wall enter Sensor"), 0);
  log.clear();
  holder->transform.SetPosition({20, 0});
  Steps(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Wall enter Sensor"), 1);
  holder->transform.SetPosition({10, 0});
  Steps(1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Wall exit Sensor"), 1);
}

// A hook that frees objects at once (as a scene load does): the hooks still pending for the freed
// areas are skipped, and the survivor hears each exit once.
TEST_F(PhysicsTest, HookThatFreesObjectsSkipsTheirPendingHooks) {
  Recorder* r = Record(Box("Zone", {0, 0}, {2, 2}, true));
  Ref<SceneObject> first(Box("First", {0, 0}));
  Ref<SceneObject> second(Box("Second", {0.5f, 0}));
  Record(first.get());
  Record(second.get());
  r->action = [&](const std::string& hook, Area& other) {
    // Second may be met in the same step, so the action is tied to First alone.
    if (hook != "enter" || other.object().name != "First") return;
    scene().Destroy(first.get());
    scene().Destroy(second.get());
    // Frees both objects while the hooks of this step are still being delivered, so the delivery
    // must not touch their areas afterwards.
    scene().FlushDestroys();
  };
  Steps(2);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  // One enter and two exits. Second's enter was still pending and is skipped, yet Zone hears an
  // exit for it.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Zone enter First");
  // The two exits may come in either order, so only the lines after the first are sorted.
  std::sort(log.begin() + 1, log.end());
  EXPECT_EQ(log[1], "Zone exit First");
  EXPECT_EQ(log[2], "Zone exit Second");
}

// --- Layers ---------------------------------------------------------------------------------------

TEST_F(PhysicsTest, LayerMatrixFiltersTriggers) {
  EXPECT_TRUE(world().LayersCollide(3, 7));
  world().SetLayersCollide(3, 7, false);
  // Set as (3, 7) and read as (7, 3): the order of the two layers does not matter.
  EXPECT_FALSE(world().LayersCollide(7, 3));
  EXPECT_TRUE(world().LayersCollide(3, 3));

  SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
  zone->layer = 3;
  Record(zone);
  Box("Other", {0, 0})->layer = 7;
  Box("Same", {0, 0})->layer = 3;
  Steps(1);
  EXPECT_EQ(log, (Log{"Zone enter Same"}));
  log.clear();
  // Nothing moves or changes layer here, so the new rule alone must bring the contact about at the
  // next step.
  world().SetLayersCollide(3, 7, true);
  Steps(1);
  EXPECT_EQ(log, (Log{"Zone enter Other", "Zone stay Same"}));
}

TEST_F(PhysicsTest, LayerMatrixFiltersSolidContactsEvenWhileTouching) {
  SceneObject* ground = Box("Ground", {0, 0}, {10, 1});
  ground->layer = 1;
  SceneObject* crate = Box("Crate", {0, 1.2f});
  crate->layer = 20;  // past Box2D's own 16 filter bits
  crate->AddComponent<Body>();
  Steps(50);
  // The ground's top is at 0.5 and the crate is half a unit from centre to edge, so it rests at y
  // = 1.
  EXPECT_NEAR(crate->transform.position().y, 1.0f, 0.05f);
  // The crate is already resting on the ground, so the solver's existing contact has to be
  // filtered anew. If it were kept, the crate would never fall.
  world().SetLayersCollide(1, 20, false);
  Steps(40);
  EXPECT_LT(crate->transform.position().y, 0.0f);
}

// --- Bodies ---------------------------------------------------------------------------------------

TEST_F(PhysicsTest, DynamicBodyFallsAndLandsOnStaticBox) {
  Box("Ground", {0, 0}, {10, 1});
  SceneObject* crate = Box("Crate", {0, 5});
  Body* body = crate->AddComponent<Body>();
  Steps(10);
  float y = crate->transform.position().y;
  EXPECT_LT(y, 5.0f);
  EXPECT_LT(body->velocity().y, 0.0f);
  // Three seconds, ample for the fall from 5 to the resting height of 0.5 + 0.5 = 1 and for the
  // body to settle.
  Steps(150);
  EXPECT_NEAR(crate->transform.position().y, 1.0f, 0.05f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.05f);
  EXPECT_NEAR(crate->transform.rotation(), 0.0f, 0.5f);
  // Game code may still move a dynamic body; it falls again from there.
  crate->transform.SetPosition({3, 5});
  Steps(1);
  EXPECT_NEAR(crate->transform.position().x, 3.0f, 1e-4f);
  EXPECT_LT(crate->transform.position().y, 5.0f);
  // A single step of 0.02 s from rest moves the crate only slightly, so a larger drop would mean
  // it had kept speed or run extra steps.
  EXPECT_GT(crate->transform.position().y, 4.9f);
}

TEST_F(PhysicsTest, GravityScaleImpulseVelocityAndType) {
  SceneObject* o = Box("Ball", {0, 0});
  Body* body = o->AddComponent<Body>();
  body->gravity_scale = 0;
  body->AddImpulse({2, 0});  // mass 1: 2 units per second
  Steps(50);
  EXPECT_NEAR(o->transform.position().x, 2.0f, 0.05f);
  EXPECT_NEAR(o->transform.position().y, 0.0f, 1e-4f);
  // The public field is written back from the simulation, so it shows the speed that the impulse
  // gave.
  EXPECT_NEAR(body->linear_velocity.x, 2.0f, 1e-3f);

  body->SetVelocity({0, -1});
  Steps(50);
  EXPECT_NEAR(o->transform.position().y, -1.0f, 0.05f);

  // Changes the type by operation name. The body was still moving down at 1 unit per second, and
  // as a static one it must stop exactly where it is.
  EXPECT_TRUE(body->CallOperation("SetType", std::string("static")));
  Vec3 before = o->transform.position();
  Steps(10);
  EXPECT_EQ(o->transform.position(), before);
}

TEST_F(PhysicsTest, DynamicBodyOfTriggersOnlyStillTakesImpulsesAsUnitMass) {
  SceneObject* o = Box("Ghost", {0, 0}, {1, 1}, /*trigger=*/true);
  Body* body = o->AddComponent<Body>();
  body->gravity_scale = 0;
  // The body has no solid area to give it mass, yet an impulse of 3 must give a speed of 3, as for
  // a mass of 1.
  body->AddImpulse({3, 0});
  Steps(50);  // 1 s at 3 units per second
  EXPECT_NEAR(o->transform.position().x, 3.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicVelocityMovesTheTransform) {
  SceneObject* runner = Box("Runner", {-6, 0});
  Body* body = runner->AddComponent<Body>();
  body->type = "kinematic";
  // One second at 2 units per second takes the runner from x = -6 to -4. The velocity is still
  // exactly what was set, as nothing slows a kinematic body.
  body->linear_velocity = {2, 0};
  Steps(50);
  EXPECT_NEAR(runner->transform.position().x, -4.0f, 1e-3f);
  EXPECT_EQ(body->velocity(), (Vec2{2, 0}));
}

class CarriedAreas : public PhysicsTest, public ::testing::WithParamInterface<const char*> {};

// Moving an object by its transform takes its area along: with a body of its own, with none,
// and as a child of a moved body.
TEST_P(CarriedAreas, TransformMoveCarriesTheArea) {
  std::string kind = GetParam();
  bool trigger = kind.ends_with(", trigger");
  // Strips the suffix so that "kinematic body, trigger" is handled as "kinematic body" below. A
  // kind that matches neither check leaves the mover without a body.
  if (trigger) kind.resize(kind.size() - std::string(", trigger").size());
  SceneObject* mover = scene().CreateObject("Mover");
  SceneObject* shape_holder = mover;
  if (kind == "static body" || kind == "kinematic body") AddBody(mover, kind == "static body" ? "static" : "kinematic");
  if (kind == "child of static body") {
    AddBody(mover, "static");
    // The area sits on the child while the mover is what gets moved, so the shape has to follow
    // its parent.
    shape_holder = scene().CreateObject("Child", mover);
  }
  shape_holder->AddComponent<BoxArea>()->is_trigger = trigger;
  Steps(1);
  EXPECT_EQ(world().OverlapPoint({0, 0}).size(), 1u);
  mover->transform.SetPosition({5, 3});
  mover->transform.SetRotation(45);
  Steps(1);
  EXPECT_TRUE(world().OverlapPoint({0, 0}).empty());
  // The point lies 0.65 above the centre, beyond the 0.5 an unturned box would reach, so a hit
  // proves that the rotation was carried as well.
  EXPECT_EQ(world().OverlapPoint({5, 3.65f}).size(), 1u);  // a corner reaches 0.707 up when turned
  // Stepping must leave the position set by the test exactly as it was.
  EXPECT_EQ(mover->transform.position(), (Vec3{5, 3, 0}));
}

INSTANTIATE_TEST_SUITE_P(Physics, CarriedAreas,
                         ::testing::Values("no body", "static body", "kinematic body", "child of static body",
                                           "no body, trigger", "kinematic body, trigger",
                                           "child of static body, trigger"));

TEST_F(PhysicsTest, ShapeFollowsScaleOffsetAndFieldChanges) {
  SceneObject* o = Box("Wall", {0, 0}, {1, 1});
  // The negative factor flips the offset but not the size: the box becomes 2 by 3 around (2, -3),
  // spanning x = 1 to 3 and y = -4.5 to -1.5.
  o->transform.SetLocalScale({2, -3, 1});
  auto* area = o->GetComponent<BoxArea>();
  area->offset = {1, 1};  // scaled to (2, -3)
  // Brings the shapes up to date without running a step.
  world().Sync();
  EXPECT_EQ(world().OverlapPoint({2.9f, -1.6f}).size(), 1u);
  EXPECT_TRUE(world().OverlapPoint({0, 0}).empty());
  // Scaled to 6 wide, the box now spans x = -1 to 5, which takes in x = 0.1 where the earlier one
  // began at 1.
  area->size = {3, 1};
  world().Sync();
  EXPECT_EQ(world().OverlapPoint({0.1f, -3}).size(), 1u);

  SceneObject* c = Circle("Ring", {10, 0}, 0.5f);
  // A radius of 0.5 times 4 is 2, so the ring ends at x = 12, between the two points tested.
  c->transform.SetLocalScale({1, 4, 1});  // the larger factor scales a circle
  world().Sync();
  EXPECT_EQ(world().OverlapPoint({11.9f, 0}).size(), 1u);
  EXPECT_TRUE(world().OverlapPoint({12.1f, 0}).empty());
}

// --- Stepping -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, FixedStepsFromScaledTime) {
  // Sixty frames of 1/60 s make one second, or 50 steps. Frames are shorter than a step here, so
  // time left over from one must carry into the next.
  testing::RunFrames(*engine, 60, 1.0f / 60.0f);
  EXPECT_EQ(world().steps_taken(), 50u);
  engine->time.set_scale(0);
  testing::RunFrames(*engine, 30);
  EXPECT_EQ(world().steps_taken(), 50u);
  // 30 frames of 0.04 s at half speed are 0.6 s of game time, so 30 more steps bring the count to
  // 80.
  engine->time.set_scale(0.5f);
  testing::RunFrames(*engine, 30, 0.04f);
  EXPECT_EQ(world().steps_taken(), 80u);
  // A long frame runs at most the cap and drops the rest.
  engine->time.set_scale(1);
  testing::RunFrames(*engine, 1, 1.0f);
  EXPECT_EQ(world().steps_taken(), 80u + PhysicsWorld::kMaxStepsPerFrame);
  // A frame of no length would run further steps if the rest of the long frame had been kept.
  testing::RunFrames(*engine, 1, 0.0f);
  EXPECT_EQ(world().steps_taken(), 80u + PhysicsWorld::kMaxStepsPerFrame);
}

TEST_F(PhysicsTest, NoTriggerHooksAtTimeScaleZero) {
  Record(Box("Zone", {0, 0}, {2, 2}, true));
  Box("Visitor", {0, 0});
  // The two boxes overlap from the start, but with the scale at 0 no step runs to report it.
  engine->time.set_scale(0);
  testing::RunFrames(*engine, 10);
  EXPECT_TRUE(log.empty());
}

// --- Queries --------------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastAndLinecast) {
  Box("Near", {5, 0})->layer = 2;
  Box("Far", {10, 0});
  Box("Ghost", {3, 0}, {1, 1}, true);

  // The direction has length 2, yet the distance comes back in world units: Ghost's near side is
  // at 3 - 0.5 = 2.5.
  auto hit = world().Raycast({0, 0}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Ghost");
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

  world().queries_hit_triggers = false;
  hit = world().Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Near");
  EXPECT_NEAR(hit->point.x, 4.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);

  // The mask leaves out Near's layer, so the ray passes through it to Far.
  hit = world().Raycast({0, 0}, {1, 0}, PhysicsWorld::kUnboundedDistance, ~LayerBit(2));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Far");
  // Near's face is at 4.5, so a range of 4.4 falls just short. A direction of zero length gives no
  // hit.
  EXPECT_FALSE(world().Raycast({0, 0}, {1, 0}, 4.4f));
  EXPECT_FALSE(world().Raycast({0, 0}, {0, 1}));
  EXPECT_FALSE(world().Raycast({0, 0}, {0, 0}));
  // From inside a shape the ray leaves it and hits the next one.
  hit = world().Raycast({5, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Far");

  // Cast from the right, it meets Far's other side at x = 10.5, which is 9.5 from the start.
  hit = world().Linecast({20, 0}, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Far");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
  // The line ends at x = 4, before Near's face at 4.5, and Ghost is ignored while queries skip
  // triggers.
  EXPECT_FALSE(world().Linecast({0, 0}, {4, 0}));
  // A trigger behind a solid is not hit, nor one the ray starts in.
  world().queries_hit_triggers = true;
  hit = world().Raycast({20, 0}, {-1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Far");
  hit = world().Raycast({3, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->area->object().name, "Near");
}

TEST_F(PhysicsTest, OverlapCircleAndPoint) {
  Box("A", {0, 0});
  Circle("B", {2, 0}, 0.5f, true)->layer = 4;
  Box("C", {0, 3});
  // Lies exactly on A but is inactive, so none of the queries may name it.
  SceneObject* off = Box("Off", {0, 0});
  off->SetActive(false);
  Steps(1);

  // The circle covers x = 0 to 2 along the axis. It cuts into A, which ends at 0.5, and into B,
  // which starts at 1.5.
  EXPECT_EQ(Names(world().OverlapCircle({1, 0}, 1)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Names(world().OverlapCircle({1, 0}, 1, ~LayerBit(4))), (std::vector<std::string>{"A"}));
  // Reaches y = 1.1 to 1.9, inside the gap between A's top at 0.5 and C's bottom at 2.5.
  EXPECT_EQ(Names(world().OverlapCircle({0, 1.5f}, 0.4f)), (std::vector<std::string>{}));
  EXPECT_EQ(Names(world().OverlapPoint({2.2f, 0})), (std::vector<std::string>{"B"}));
  world().queries_hit_triggers = false;
  EXPECT_TRUE(world().OverlapPoint({2.2f, 0}).empty());
  EXPECT_EQ(Names(world().OverlapPoint({0, 0})), (std::vector<std::string>{"A"}));

  // Since the last sync: a new area counts at once; one deactivated is never returned.
  Box("New", {0, 3});
  scene().Find("C")->SetActive(false);
  EXPECT_EQ(Names(world().OverlapPoint({0, 3})), (std::vector<std::string>{"New"}));
}

// --- Scene data -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, RegisteredClassesAndTemplatesStayOutOfPhysics) {
  // A registry of its own, so whatever it finds was put there by RegisterPhysicsClasses.
  ClassRegistry registry;
  RegisterPhysicsClasses(registry);
  const ClassInfo* body = registry.Find("Body");
  ASSERT_TRUE(body);
  // These are the names used in scene data, which can differ from the C++ members, as gravityScale
  // does from gravity_scale.
  for (const char* field : {"type", "velocity", "gravityScale", "fixedRotation"}) EXPECT_TRUE(body->FindField(field)) << field;
  const ClassInfo* box = registry.Find("BoxArea");
  ASSERT_TRUE(box);
  for (const char* field : {"isTrigger", "offset", "size"}) EXPECT_TRUE(box->FindField(field)) << field;
  ASSERT_TRUE(registry.Find("CircleArea"));
  EXPECT_TRUE(registry.Find("CircleArea")->FindField("radius"));

  SceneObject* prefab = scene().CreateTemplate("Crate");
  prefab->AddComponent<Body>()->type = "kinematic";
  prefab->AddComponent<BoxArea>()->size = {2, 2};
  Steps(1);
  // The template holds a body and an area, but neither may enter the world.
  EXPECT_TRUE(world().OverlapPoint({0, 0}).empty());
  SceneObject* copy = scene().Clone(*prefab, {0, 0, 0}, 0);
  EXPECT_EQ(copy->GetComponent<Body>()->body_type(), BodyType::Kinematic);
  // No step has run since the clone was made. The point lies inside a 2 by 2 box but outside a
  // unit one, so the size was copied from the template too.
  EXPECT_EQ(Names(world().OverlapPoint({0.9f, 0.9f})), (std::vector<std::string>{"Crate"}));
}

}  // namespace
}  // namespace grapnel
