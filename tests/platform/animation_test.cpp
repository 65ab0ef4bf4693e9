// Animator: curves moving properties, trigger / boolean / exit-time transitions, events per loop,
// time scale and unscaled time, and refusal of bad controllers.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/register_animation.h"
#include "platform/scene_loader.h"
#include "test_scene.h"

namespace grapnel {
namespace {

/// Records the animation events it receives, and can change its animator's state from one.
class EventLog : public Component {
  GRAPNEL_COMPONENT(EventLog)
 public:
  std::vector<std::string> log;
  Color color;
  void Mark(int n) { log.push_back("Mark " + std::to_string(n)); }
  void Say(const std::string& s) { log.push_back("Say " + s); }
  void Scale(float f) { log.push_back("Scale " + std::to_string(f)); }
  void JumpToEnd() {
    log.push_back("JumpToEnd");
    GetComponent<Animator>()->Play("End");
  }
};

void EventLog::Describe(ClassBuilder<EventLog>& d) {
  GRAPNEL_FIELDS(d, color);
  GRAPNEL_OPERATIONS(d, Mark, Say, Scale);
  GRAPNEL_OPERATIONS(d, JumpToEnd);
}

struct Fixture {
  std::unique_ptr<Engine> engine = testing::MakeEngine();
  SceneObject* object = engine->scene().CreateObject("Platform");
  EventLog* events = object->AddComponent<EventLog>();
  Animator* animator = object->AddComponent<Animator>();

  explicit Fixture(const std::string& controller) {
    animator->controller = controller;
    engine->scene().Begin("Test");
  }
  /// Frames of a quarter second: exact in binary, so times land on keys.
  void Run(float seconds) { testing::RunFrames(*engine, static_cast<int>(seconds * 4 + 0.5f), 0.25f); }
  float x() const { return object->transform.local_position().x; }
};

constexpr const char* kPlatform = R"({
  "clips": {"Move": {"length": 4, "loop": true,
    "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, -5], [2, -1], [4, -5]]}]}},
  "states": [{"name": "Moving", "clip": "Move"}], "start": "Moving"})";

TEST(Animator, CurveMovesAPlatformThereAndBackAndLoops) {
  Fixture f(kPlatform);
  f.object->transform.SetLocalPosition({7, 2, 0});
  testing::RunFrames(*f.engine, 1, 0.0f);
  EXPECT_FLOAT_EQ(f.x(), -5);
  struct Case {
    float at;
    float x;
  };
  for (Case c : {Case{1, -3}, Case{2, -1}, Case{3, -3}, Case{4, -5}, Case{5, -3}}) {
    f.Run(1);
    EXPECT_FLOAT_EQ(f.x(), c.x) << "at " << c.at << " s";
  }
  EXPECT_FLOAT_EQ(f.object->transform.local_position().y, 2) << "only the curve's axis moves";
  EXPECT_FLOAT_EQ(f.animator->normalized_time(), 1.25f);
}

TEST(Animator, StepKeysChildPathsActiveColourAndEnabled) {
  Fixture f(R"({
    "clips": {"Show": {"length": 2, "curves": [
      {"path": "Arm/Hand", "property": "active", "keys": [[0, 0], [1, 1]]},
      {"path": "Arm", "property": "rotation.z", "keys": [[0, 0], [1, 90, "step"], [2, 0]]},
      {"property": "color.a", "keys": [[0, 1], [2, 0]]},
      {"property": "enabled", "component": "EventLog", "keys": [[0, 1], [1.5, 0]]}]}},
    "states": [{"name": "Show", "clip": "Show"}]})");
  // Built after Begin, so the fixture scene has the rig the curves address.
  SceneObject* arm = f.engine->scene().CreateObject("Arm", f.object);
  SceneObject* hand = f.engine->scene().CreateObject("Hand", arm);
  f.Run(0.25f);
  EXPECT_FALSE(hand->active_self());
  EXPECT_FLOAT_EQ(arm->transform.local_rotation().z, 22.5f);
  EXPECT_FLOAT_EQ(f.events->color.a, 0.875f);
  EXPECT_TRUE(f.events->enabled);
  f.Run(1.25f);  // 1.5 s: a step key holds its value up to the next key
  EXPECT_TRUE(hand->active_self());
  EXPECT_FLOAT_EQ(arm->transform.local_rotation().z, 90);
  EXPECT_FALSE(f.events->enabled);
  f.Run(5);  // a clip that does not loop holds its last pose
  EXPECT_FLOAT_EQ(arm->transform.local_rotation().z, 0);
  EXPECT_FLOAT_EQ(f.events->color.a, 0);
  EXPECT_FLOAT_EQ(f.animator->normalized_time(), 1);
}

constexpr const char* kHero = R"({
  "clips": {"Idle": {"length": 1, "loop": true}, "Throw": {"length": 0.5}, "Pull": {"length": 1, "loop": true},
            "Wave": {"length": 1}},
  "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Throw", "clip": "Throw"}, {"name": "Pull", "clip": "Pull"},
             {"name": "Wave", "clip": "Wave"}],
  "start": "Idle",
  "transitions": [
    {"from": "Any", "to": "Throw", "trigger": "Throw"},
    {"from": "Throw", "to": "Idle", "exitTime": true},
    {"from": "Any", "to": "Pull", "bool": "Pull", "value": true},
    {"from": "Pull", "to": "Idle", "bool": "Pull", "value": false},
    {"from": "Idle", "to": "Wave", "trigger": "Wave"}]})";

TEST(Animator, TriggersAreConsumedByTheirTransitionAndOtherwiseWait) {
  Fixture f(kHero);
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Idle");
  f.animator->SetTrigger("Throw");
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Throw");
  EXPECT_FLOAT_EQ(f.animator->normalized_time(), 0);
  f.Run(0.25f);
  EXPECT_FLOAT_EQ(f.animator->normalized_time(), 0.5f) << "a used trigger does not fire again";
  // Exit time: the half-second clip ends and the state returns to Idle.
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Idle");

  // "Wave" leaves only from Idle: set during Pull it waits, and fires once Idle is reached.
  f.animator->SetBool("Pull", true);
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Pull");
  f.animator->SetTrigger("Wave");
  f.Run(1);
  EXPECT_EQ(f.animator->current_state(), "Pull");
  EXPECT_FLOAT_EQ(f.animator->normalized_time(), 1) << "a held boolean from Any does not restart the state";
  f.animator->SetBool("Pull", false);
  EXPECT_FALSE(f.animator->GetBool("Pull"));
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Idle");
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Wave");

  // A reset trigger is gone.
  f.animator->Play("Idle");
  f.animator->SetTrigger("Wave");
  f.animator->ResetTrigger("Wave");
  f.Run(1);
  EXPECT_EQ(f.animator->current_state(), "Idle");
  EXPECT_FALSE(f.animator->GetBool("Never set"));
}

// Animators with the same controller text share its parsed form and nothing else.
TEST(Animator, CopiesOfOneControllerPlayOnTheirOwn) {
  Fixture f(kHero);
  // The scene is live: the controller is set while the object is inactive, before its Awake.
  auto copy = [&](const char* name) {
    SceneObject* o = f.engine->scene().CreateObject(name);
    o->SetActive(false);
    Animator* a = o->AddComponent<Animator>();
    a->controller = kHero;
    o->SetActive(true);
    return a;
  };
  Animator* other = copy("Other");
  f.Run(0.25f);
  f.animator->SetTrigger("Throw");
  f.Run(0.25f);
  EXPECT_EQ(f.animator->current_state(), "Throw");
  EXPECT_EQ(other->current_state(), "Idle");
  // The first one gone, the copy still plays; one made afterwards reads the same text anew.
  f.engine->scene().Destroy(f.object);
  other->SetTrigger("Throw");
  f.Run(0.25f);
  EXPECT_EQ(other->current_state(), "Throw");
  f.engine->scene().Destroy(&other->object());
  f.Run(0.25f);
  Animator* late = copy("Late");
  late->SetBool("Pull", true);
  f.Run(0.25f);
  EXPECT_EQ(late->current_state(), "Pull");
}

TEST(Animator, EventsFireOncePerCrossingAndAtTimeZeroOnEntry) {
  Fixture f(R"({
    "clips": {"Spin": {"length": 1, "loop": true, "events": [
                {"time": 0.5, "operation": "Say", "argument": "half"},
                {"time": 0, "operation": "Mark", "argument": 0}]},
              "Once": {"length": 1, "events": [{"time": 1, "operation": "Scale", "argument": 1.5},
                                              {"time": 0.25, "operation": "JumpToEnd"},
                                              {"time": 0.5, "operation": "Mark", "argument": 99}]},
              "End": {"length": 1}},
    "states": [{"name": "Spin", "clip": "Spin"}, {"name": "Once", "clip": "Once"}, {"name": "End", "clip": "End"}]})");
  f.Run(2.5f);
  EXPECT_EQ(f.events->log, (std::vector<std::string>{"Mark 0", "Say half", "Mark 0", "Say half", "Mark 0", "Say half"}));
  // One long step crosses every loop in order.
  f.events->log.clear();
  f.animator->Play("Spin");
  testing::RunFrames(*f.engine, 1, 0.0f);
  testing::RunFrames(*f.engine, 1, 2.0f);
  EXPECT_EQ(f.events->log, (std::vector<std::string>{"Mark 0", "Say half", "Mark 0", "Say half", "Mark 0"}));
  // An event that changes state ends the old state's events at once.
  f.events->log.clear();
  f.animator->Play("Once");
  f.Run(2);
  EXPECT_EQ(f.events->log, (std::vector<std::string>{"JumpToEnd"}));
  EXPECT_EQ(f.animator->current_state(), "End");
}

TEST(Animator, HoldsAtTimeScaleZeroUnlessInUnscaledTime) {
  Fixture f(kPlatform);
  f.Run(1);
  f.engine->time.set_scale(0);
  f.Run(1);
  EXPECT_FLOAT_EQ(f.x(), -3);
  f.animator->unscaled_time = true;
  f.Run(1);
  EXPECT_FLOAT_EQ(f.x(), -1);
  f.animator->speed = 2;
  f.Run(1);
  EXPECT_FLOAT_EQ(f.x(), -5);
}

TEST(Animator, BadControllersAreRefusedWithTheReason) {
  struct Case {
    const char* controller;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"clips": )", "not valid JSON"},
      {R"({"clips": {"A": {"length": 1, "curves": [{"property": "wobble", "keys": [[0, 1]]}]}}})", "unknown property \"wobble\""},
      {R"({"clips": {"A": {"length": 1, "curves": [{"property": "active", "keys": [[1, 1], [0, 0]]}]}}})", "time order"},
      {R"({"clips": {"A": {"length": 1, "events": [{"time": 2, "operation": "Mark"}]}}})", "within the clip's length"},
      {R"({"states": [{"name": "S", "clip": "Missing"}]})", "no clip named \"Missing\""},
      {R"({"states": [{"name": "S"}], "start": "T"})", "start state \"T\""},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "Nowhere", "trigger": "Go"}]})", "Nowhere"},
      {R"({"states": [{"name": "S"}], "transitions": [{"from": "Any", "to": "S"}]})", "needs a \"trigger\""},
      {R"({"clips": {"A": {"lenght": 1}}})", "unknown key \"lenght\""},
      {R"({"clips": {"A": {"length": 1, "curves": [{"property": "active", "keys": [[0, 1, "stop"]]}]}}})", "third entry is \"step\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Animator::ValidateController(c.controller, &error)) << c.controller;
    EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
  }
  EXPECT_TRUE(Animator::ValidateController("", nullptr));
  EXPECT_TRUE(Animator::ValidateController(kHero, nullptr));

  // At creation a bad controller leaves an empty animator behind, not a crash.
  ::testing::internal::CaptureStderr();
  Fixture f(R"({"states": [{"name": "S", "clip": "Missing"}]})");
  std::string err = ::testing::internal::GetCapturedStderr();
  f.Run(1);
  EXPECT_EQ(f.animator->current_state(), "");
  EXPECT_NE(err.find("Platform"), std::string::npos) << err;

  // The scene loader refuses a scene that holds one.
  RegisterAnimationClasses(ClassRegistry::Global());
  std::string error;
  EXPECT_FALSE(f.engine->loader().LoadSceneText("Bad", R"({"objects": [{"name": "Door", "components": [
      {"class": "Animator", "controller": {"states": [{"name": "S", "clip": "Missing"}]}}]}]})", "Bad.json", &error));
  EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace grapnel

namespace grapnel {
namespace {

TEST(Animator, TheScenesGuideControllerExampleIsValid) {
  std::ifstream in(std::string(GRAPNEL_ASSET_DIR) + "/../docs/scene-format.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const std::string fence = "```json\n";
  std::size_t begin = doc.find(fence, doc.find("## Animation controllers"));
  ASSERT_NE(begin, std::string::npos);
  begin += fence.size();
  const std::size_t end = doc.find("```", begin);
  ASSERT_NE(end, std::string::npos);
  std::string error;
  EXPECT_TRUE(Animator::ValidateController(doc.substr(begin, end - begin), &error)) << error;
}

}  // namespace
}  // namespace grapnel
