// Scene objects: hierarchy transforms, lookups, cloning with reference remapping, destruction
// and the order of creation and level-start hooks.
#include <gtest/gtest.h>

#include <functional>

#include "test_scene.h"

namespace grapnel {
namespace {

// Shared between the fixture and the components: Awake and Start append through this pointer
// without checking it, so a Fixture must be alive whenever a Probe's hooks run, and only one at a
// time.
std::vector<std::string>* g_log = nullptr;

class Probe : public Component {
  GRAPNEL_COMPONENT(Probe)
 public:
  std::string id;
  Ref<SceneObject> inside;
  Ref<SceneObject> outside;
  Ref<Probe> peer;
  std::vector<Ref<SceneObject>> list;
  int updates = 0;
  void Awake() override { g_log->push_back("awake " + id); }
  void Start() override { g_log->push_back("start " + id); }
  void Update() override { ++updates; }
};

// The clone test expects id and the reference fields named here to turn up in the copy. updates is
// not named, as it is a plain per-component counter.
void Probe::Describe(ClassBuilder<Probe>& d) {
  GRAPNEL_FIELDS(d, id, inside, outside);
  GRAPNEL_FIELDS(d, peer, list);
}

// Member order matters: log is built before engine and so destroyed after it, and scene is bound
// from engine, which must exist first.
struct Fixture {
  std::vector<std::string> log;
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  Scene& scene = engine->scene();
  Fixture() { g_log = &log; }
  ~Fixture() { g_log = nullptr; }
  // The id is set only after AddComponent returns, yet the logs show it, because the tests call
  // this before Scene::Begin and Awake runs no earlier than that. Called on a running scene, the
  // hook could log an empty id.
  Probe* Make(const std::string& id, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(id, parent);
    auto* p = o->AddComponent<Probe>();
    p->id = id;
    return p;
  }
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}

TEST(Transform, WorldAndLocalStayConsistentThroughParenting) {
  Fixture f;
  SceneObject* parent = f.scene.CreateObject("P");
  SceneObject* child = f.scene.CreateObject("C", parent);
  parent->transform.SetPosition({2, 3, 0});
  parent->transform.SetRotation(90);
  parent->transform.SetLocalScale({2, 2, 1});
  child->transform.SetLocalPosition({1, 0, 0});
  ExpectNear(child->transform.position(), {2, 5, 0});  // (1,0) scaled by 2 and turned 90 degrees
  child->transform.SetPosition({0, 0, 0});
  ExpectNear(child->transform.position(), {0, 0, 0});
  // The inverse of the parent's transform: (0,0) minus (2,3) is (-2,-3), turned back by 90 degrees
  // gives (-3,2), and divided by the scale of 2 gives (-1.5,1).
  ExpectNear(child->transform.local_position(), {-1.5f, 1, 0});
  child->transform.SetParent(nullptr);  // keeps its world place
  ExpectNear(child->transform.position(), {0, 0, 0});
  // With no parent left, the child's own rotation and scale must have taken over the 90 degrees
  // and the factor 2 it used to inherit.
  EXPECT_NEAR(child->transform.rotation(), 90, 1e-4);
  EXPECT_NEAR(child->transform.lossy_scale().x, 2, 1e-5);
  child->transform.SetUp({1, 0});
  EXPECT_NEAR(child->transform.up().x, 1, 1e-5);
}

TEST(Scene, CreationHooksAllRunBeforeAnyLevelStartAndInactiveObjectsWait) {
  Fixture f;
  f.Make("a");
  Probe* b = f.Make("b");
  // Switched off before Begin, so b misses both the creation and the start round, and the log
  // below has no entry for it.
  b->object().SetActive(false);
  f.Make("c");
  f.scene.Begin("T");
  EXPECT_EQ(f.log, (std::vector<std::string>{"awake a", "awake c", "start a", "start c"}));
  b->object().SetActive(true);
  testing::RunFrames(*f.engine, 1);
  // Only the last entry is checked: start b must come after whatever else activation logged. The
  // same single frame also gives b its first update.
  EXPECT_EQ(f.log.back(), "start b");
  EXPECT_EQ(b->updates, 1);
}

TEST(Scene, FindsByNamePathAndTagOnlyAmongActiveObjects) {
  Fixture f;
  SceneObject* canvas = f.scene.CreateObject("Canvas");
  SceneObject* info = f.scene.CreateObject("InfoScreen", canvas);
  SceneObject* play = f.scene.CreateObject("Play", info);
  play->tag = "Button";
  f.scene.Begin("T");
  EXPECT_EQ(f.scene.Find("Canvas/InfoScreen/Play"), play);
  EXPECT_EQ(f.scene.Find("InfoScreen/Play"), nullptr);  // a path starts at a root
  // A bare name without a slash matches at any depth, unlike a path.
  EXPECT_EQ(f.scene.Find("Play"), play);
  EXPECT_EQ(f.scene.FindWithTag("Button"), play);
  // Play's own flag stays on; it drops out of the lookups only because its parent is inactive.
  info->SetActive(false);
  EXPECT_EQ(f.scene.Find("Play"), nullptr);
  EXPECT_EQ(f.scene.FindIncludingInactive("Canvas/InfoScreen/Play"), play);
  EXPECT_TRUE(f.scene.FindAllWithTag("Button").empty());
}

TEST(Scene, CloneRemapsReferencesIntoTheCopyAndKeepsOthers) {
  Fixture f;
  SceneObject* elsewhere = f.scene.CreateObject("Elsewhere");
  Probe* root = f.Make("root");
  Probe* leaf = f.Make("leaf", &root->object());
  root->inside = Ref<SceneObject>(&leaf->object());
  root->outside = Ref<SceneObject>(elsewhere);
  root->peer = Ref<Probe>(leaf);
  root->list = {Ref<SceneObject>(&leaf->object()), Ref<SceneObject>(elsewhere)};
  // Together with root->peer this forms a cycle, so remapping has to work both from parent to
  // child and from child to parent, whichever is copied first.
  leaf->peer = Ref<Probe>(root);
  f.scene.Begin("T");
  // Drops the hooks of the originals, so the later comparison sees only what cloning itself
  // triggers.
  f.log.clear();

  SceneObject* copy = f.scene.Clone(root->object(), {5, 1, 0}, 45);
  auto* c_root = copy->GetComponent<Probe>();
  SceneObject* c_leaf_obj = copy->FindChild("leaf");
  ASSERT_TRUE(c_leaf_obj);
  auto* c_leaf = c_leaf_obj->GetComponent<Probe>();
  EXPECT_EQ(c_root->inside.get(), c_leaf_obj);
  EXPECT_EQ(c_root->outside.get(), elsewhere);
  EXPECT_EQ(c_root->peer.get(), c_leaf);
  EXPECT_EQ(c_leaf->peer.get(), c_root);
  EXPECT_EQ(c_root->list[0].get(), c_leaf_obj);
  EXPECT_EQ(c_root->list[1].get(), elsewhere);
  EXPECT_EQ(root->inside.get(), &leaf->object());  // the original is untouched
  ExpectNear(copy->transform.position(), {5, 1, 0});
  EXPECT_NEAR(copy->transform.rotation(), 45, 1e-4);
  // The copy is created at once (fields already in place) and starts before its first frame.
  EXPECT_EQ(f.log, (std::vector<std::string>{"awake root", "awake leaf"}));
  testing::RunFrames(*f.engine, 1);
  EXPECT_EQ(c_root->updates, 1);
}

TEST(Scene, DestroyAtOnceHidesNowFreesAtFrameEndAndDelayedWaitsScaledTime) {
  Fixture f;
  Probe* a = f.Make("a");
  Probe* b = f.Make("b");
  Ref<Probe> ref_a(a), ref_b(b);
  f.scene.Begin("T");
  f.scene.Destroy(&a->object());
  EXPECT_EQ(f.scene.Find("a"), nullptr);
  EXPECT_TRUE(ref_a);  // still there until the end of the frame
  testing::RunFrames(*f.engine, 1);
  EXPECT_FALSE(ref_a);

  f.scene.Destroy(&b->object(), 0.5f);
  // The 0.5 seconds run out on the 30th frame at scale 1: 29 here and one after the pause. The 60
  // frames at scale 0 in between must not count, or the object would be gone early.
  testing::RunFrames(*f.engine, 29);
  EXPECT_TRUE(ref_b);
  f.engine->time.set_scale(0);
  testing::RunFrames(*f.engine, 60);
  EXPECT_TRUE(ref_b);
  f.engine->time.set_scale(1);
  testing::RunFrames(*f.engine, 1);
  EXPECT_FALSE(ref_b);
}

/// Counts its repeating timed call in a static, so the count outlives the component.
class Ticker : public Component {
  GRAPNEL_COMPONENT(Ticker)
 public:
  // Has to be set to 0 before use, since the value is shared by all Ticker instances and carries
  // over between tests.
  static inline int ticks = 0;
  void Tick() { ++ticks; }
  Sequence Wait() {
    co_await WaitSeconds(0.1);
    ++ticks;
  }
};
// Registers the names that InvokeRepeating and StartSequence are given as strings in the test
// below.
void Ticker::Describe(ClassBuilder<Ticker>& d) {
  GRAPNEL_OPERATIONS(d, Tick);
  GRAPNEL_SEQUENCES(d, Wait);
}

TEST(Scene, DestroyComponentTakesOnlyThatComponentAndEndsItsCallsAndSequences) {
  Fixture f;
  Probe* probe = f.Make("o");
  Ticker* ticker = probe->object().AddComponent<Ticker>();
  Ref<Ticker> ref(ticker);
  f.scene.Begin("T");
  Ticker::ticks = 0;
  // With delay and interval both 0 the call comes once per frame, not endlessly within one, so one
  // frame gives exactly one tick. The sequence is still inside its 0.1 second wait then and adds
  // nothing.
  ticker->InvokeRepeating("Tick", 0, 0);
  ticker->StartSequence("Wait");
  testing::RunFrames(*f.engine, 1);
  EXPECT_EQ(Ticker::ticks, 1);

  f.scene.DestroyComponent(ticker);
  // Checked before any frame runs: a removed component is gone at once, while a destroyed object
  // lasts until the end of the frame.
  EXPECT_FALSE(ref);
  EXPECT_EQ(probe->object().GetComponent<Ticker>(), nullptr);
  EXPECT_EQ(f.scene.FindFirst<Ticker>(), nullptr);
  const int updates = probe->updates;
  // Ten frames outlast the 0.1 second wait, so a surviving sequence would show up as an extra
  // tick, and a surviving repeating call as ten.
  testing::RunFrames(*f.engine, 10);
  EXPECT_EQ(Ticker::ticks, 1) << "no timed call, no sequence after the removal";
  EXPECT_EQ(probe->updates, updates + 10) << "the object and its other component go on";
  EXPECT_EQ(f.scene.Find("o"), &probe->object());
  // Null is accepted and ignored; the test passes by getting through this call.
  f.scene.DestroyComponent(nullptr);
}

TEST(Scene, DestroyingAParentTakesItsChildrenAndLeavesSiblingsLinked) {
  Fixture f;
  Probe* p = f.Make("p");
  Probe* kid = f.Make("kid", &p->object());
  Probe* other = f.Make("other", &p->object());
  Ref<Probe> ref_kid(kid), ref_other(other);
  f.scene.Begin("T");
  f.scene.Destroy(&kid->object());
  testing::RunFrames(*f.engine, 1);
  EXPECT_FALSE(ref_kid);
  // Only other is left in the child list, so the freed kid was unlinked from its parent without
  // disturbing its sibling.
  EXPECT_EQ(p->object().transform.children().size(), 1u);
  f.scene.Destroy(&p->object());
  testing::RunFrames(*f.engine, 1);
  EXPECT_FALSE(ref_other);
  EXPECT_TRUE(f.scene.objects().empty());
}

TEST(Scene, ActivityInTheHierarchyFollowsEveryChangeUpTheChain) {
  Fixture f;
  SceneObject* root = f.scene.CreateObject("root");
  SceneObject* mid = f.scene.CreateObject("mid", root);
  SceneObject* leaf = f.scene.CreateObject("leaf", mid);
  SceneObject* off = f.scene.CreateObject("off");
  off->SetActive(false);
  f.scene.Begin("T");
  ASSERT_TRUE(leaf->active_in_hierarchy());  // asked first, so later answers come from the cache
  struct Case {
    const char* change;
    std::function<void()> apply;
    bool leaf_active;
  };
  // The rows build on each other and must stay in this order. For example, "moved back" starts
  // with both off and root active, and "that object activated" needs mid to be below off already.
  const Case cases[] = {
      {"grandparent off", [&] { root->SetActive(false); }, false},
      {"grandparent on", [&] { root->SetActive(true); }, true},
      {"moved below an inactive object", [&] { mid->transform.SetParent(off); }, false},
      {"that object activated", [&] { off->SetActive(true); }, true},
      {"moved back", [&] { mid->transform.SetParent(root); }, true},
      {"grandparent destroyed", [&] { f.scene.Destroy(root); }, false},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_EQ(leaf->active_in_hierarchy(), c.leaf_active) << c.change;
    // Find must agree with the flag after each change. No frame runs in this loop, so leaf can
    // still be read after its grandparent is destroyed, as freeing waits for the end of the frame.
    EXPECT_EQ(f.scene.Find("leaf") == leaf, c.leaf_active) << c.change;
  }
}

TEST(Scene, ComponentsWaitingToStartKeepTheirOrderAndStartWhenTheyCan) {
  Fixture f;
  Probe* a = f.Make("a");
  Probe* b = f.Make("b");
  Probe* c = f.Make("c");
  a->enabled = false;
  c->enabled = false;
  f.scene.Begin("T");
  // Removes what Begin logged, including the start of b, the only one of the three that is
  // enabled.
  f.log.clear();
  testing::RunFrames(*f.engine, 3);  // waiting costs nothing and starts nothing
  EXPECT_TRUE(f.log.empty());
  // Enabled in reverse on purpose: the expected log has a before c, so starts follow creation
  // order, not the order of enabling.
  c->enabled = true;
  a->enabled = true;
  testing::RunFrames(*f.engine, 1);
  EXPECT_EQ(f.log, (std::vector<std::string>{"start a", "start c"}));
  // b was never held up by its waiting neighbours: 3 frames before they were enabled plus 1 after.
  EXPECT_EQ(b->updates, 4);
}

/// Counts its steps; a class below it declares no step of its own and still gets its parent's.
class Stepper : public Component {
  GRAPNEL_COMPONENT(Stepper)
 public:
  int steps = 0;
  void Update() override { ++steps; }
};
void Stepper::Describe(ClassBuilder<Stepper>&) {}

// Inherits Update, so HasUpdateStep must report true here although this class overrides nothing
// itself.
class QuietStepper : public Stepper {
  GRAPNEL_COMPONENT(QuietStepper)
};
void QuietStepper::Describe(ClassBuilder<QuietStepper>&) {}

/// No step at all: the scene need not call it.
class Still : public Component {
  GRAPNEL_COMPONENT(Still)
};
void Still::Describe(ClassBuilder<Still>&) {}

TEST(Scene, StepsRunForInheritedUpdatesAndLookupsFindDerivedClasses) {
  Fixture f;
  SceneObject* o = f.scene.CreateObject("o");
  // Added before the QuietStepper, which decides the lookup by Component below: both match, and
  // the first one added is returned.
  Still* still = o->AddComponent<Still>();
  auto* quiet = o->AddComponent<QuietStepper>();
  auto* plain = f.scene.CreateObject("p")->AddComponent<Stepper>();
  f.scene.Begin("T");
  testing::RunFrames(*f.engine, 2);
  EXPECT_EQ(quiet->steps, 2);
  EXPECT_EQ(plain->steps, 2);
  EXPECT_FALSE(still->HasUpdateStep());
  EXPECT_TRUE(quiet->HasUpdateStep());

  EXPECT_EQ(o->GetComponent<Stepper>(), quiet);  // a derived class answers for its base
  EXPECT_EQ(o->GetComponent<QuietStepper>(), quiet);
  EXPECT_EQ(o->GetComponent<Component>(), still);
  EXPECT_EQ(plain->object().GetComponent<QuietStepper>(), nullptr);  // but not the other way
  // Results come in creation order, quiet's object before plain's, and include derived classes.
  EXPECT_EQ(f.scene.FindAll<Stepper>(), (std::vector<Stepper*>{quiet, plain}));
  EXPECT_EQ(f.scene.FindAll<QuietStepper>(), (std::vector<QuietStepper*>{quiet}));
}

}  // namespace
}  // namespace grapnel
