// Scene files: every field kind, references, templates with overrides, bindings, and refusal of
// a bad scene as a whole with the file, object and field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/physics/physics_world.h"
#include "platform/scene_loader.h"
#include "test_scene.h"

namespace grapnel {
namespace {

// A component with a field for each kind the tests fill, plus probes that tell a test what
// happened to it. calls, last_arg, created_when and started are left out of Describe, so they are
// written by the code here and not from scene text.
class Gadget : public Component {
  GRAPNEL_COMPONENT(Gadget)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec2 size{};
  Vec3 point{};
  Color tint;
  Ref<SceneObject> target;
  Ref<Gadget> partner;
  std::vector<Ref<SceneObject>> links;
  std::vector<float> weights;
  Event onUse;
  int calls = 0;
  int last_arg = 0;
  std::vector<std::string> created_when;
  bool started = false;
  // Adds an entry on each run, so the vector's size counts the creation hooks and its text tells
  // whether partner was already resolved at that moment.
  void Awake() override { created_when.push_back(partner ? "partner-set" : "partner-unset"); }
  void Start() override { started = true; }
  void Use(int n) {
    ++calls;
    last_arg = n;
  }
};

// Beside general keys such as enabled, the names listed here are the ones a scene may use, spelled
// as in the C++ code; another key, such as cnt, refuses the scene. Use is listed as an operation
// so that a binding can name it, and its int parameter is why an argument of "x" is turned down.
void Gadget::Describe(ClassBuilder<Gadget>& d) {
  GRAPNEL_FIELDS(d, flag, count, speed);
  GRAPNEL_FIELDS(d, label, size, point);
  GRAPNEL_FIELDS(d, tint, target, partner);
  GRAPNEL_FIELDS(d, links, weights, onUse);
  GRAPNEL_OPERATIONS(d, Use);
}

/// A throw-away asset folder with scenes/ and templates/.
struct AssetDir {
  // The test's name in the path keeps tests apart. A parameterised test's name contains a slash,
  // so root can be two folders deep; create_directories makes the missing parents.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("grapnel_loader_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  AssetDir() {
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates");
  }
  ~AssetDir() { std::filesystem::remove_all(root); }
  // Replaces an existing file. The temporary stream closes at the end of the statement, so the
  // text is in the file before a loader reads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(root / relative) << text; }
};

// assets must stay declared before engine: the folder then exists while the engine is built and is
// deleted after the engine is gone. Gadget is registered in the constructor, ahead of any load
// that names it; the registry is global, so Register has to tolerate being called again by the
// next fixture in the process.
struct LoaderFixture {
  AssetDir assets;
  std::unique_ptr<Engine> engine;
  LoaderFixture() {
    ClassRegistry::Global().Register<Gadget>();
    EngineOptions options;
    options.asset_dir = assets.root.string();
    engine = std::make_unique<Engine>(options);
  }
  // Each load overwrites the same scenes/Test.json, so a second call in a test asks for a
  // different scene under the same name. The message is copied out on success as well, so error
  // does not keep text from an earlier call.
  bool Load(const std::string& text, std::string* error = nullptr) {
    assets.Write("scenes/Test.json", text);
    std::string e;
    bool ok = engine->LoadSceneNow("Test", &e);
    if (error) *error = e;
    return ok;
  }
  // Takes a path from a root object, as in "Left/Head". Null covers both a missing object and one
  // without a Gadget; inactive objects are found too, which the tests need to inspect B.
  Gadget* GadgetOn(const std::string& path) {
    SceneObject* o = engine->scene().FindIncludingInactive(path);
    return o ? o->GetComponent<Gadget>() : nullptr;
  }
};

TEST(SceneLoader, FillsEveryFieldKindAndResolvesReferencesBeforeCreationHooks) {
  LoaderFixture f;
  // A is listed first but points at B and at B's child, so references cannot be resolved while
  // objects are being read one by one; the objects have to exist first.
  ASSERT_TRUE(f.Load(R"({"objects": [
    {"id": "a", "name": "A", "tag": "Player", "layer": 3, "position": [1, 2], "rotation": 90, "scale": [2, 2],
     "components": [{"class": "Gadget", "flag": true, "count": 7, "speed": 2.5, "label": "hi", "size": [1, 2],
                     "point": [1, 2, 3], "tint": "#ff000080", "target": "#b/Child", "partner": "#b",
                     "links": ["#a", "#b", null], "weights": [1, 2.5],
                     "onUse": [{"target": "#b", "operation": "Use", "argument": 4}]}]},
    {"id": "b", "name": "B", "active": false, "components": [{"class": "Gadget", "enabled": false}],
     "children": [{"name": "Child", "position": [0, 1]}]}
  ]})"));
  Gadget* a = f.GadgetOn("A");
  Gadget* b = f.GadgetOn("B");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->flag);
  EXPECT_EQ(a->count, 7);
  EXPECT_FLOAT_EQ(a->speed, 2.5f);
  EXPECT_EQ(a->label, "hi");
  EXPECT_EQ(a->size, (Vec2{1, 2}));
  EXPECT_EQ(a->point, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(a->tint.r, 1.0f);
  // The last two hex digits are alpha: 80 hex is 128 of 255, about 0.502.
  EXPECT_NEAR(a->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(a->target.get(), f.engine->scene().FindIncludingInactive("B/Child"));
  EXPECT_EQ(a->partner.get(), b);
  ASSERT_EQ(a->links.size(), 3u);
  EXPECT_EQ(a->links[0].get(), &a->object());
  EXPECT_FALSE(a->links[2]);
  EXPECT_EQ(a->weights, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(a->object().tag, "Player");
  EXPECT_EQ(a->object().layer, 3);
  EXPECT_FLOAT_EQ(a->object().transform.rotation(), 90);
  EXPECT_FALSE(b->enabled);
  EXPECT_FALSE(b->object().active_self());
  // Fields are in place when the creation hook runs; the inactive one has not been created yet.
  EXPECT_EQ(a->created_when, std::vector<std::string>{"partner-set"});
  EXPECT_TRUE(b->created_when.empty());
  // The binding calls Use(4) on B although B is inactive and its component disabled.
  a->onUse.Fire();
  EXPECT_EQ(b->calls, 1);
  EXPECT_EQ(b->last_arg, 4);
  EXPECT_EQ(f.engine->scene().name(), "Test");
}

TEST(SceneLoader, TemplatesArePlacedWithOverridesAndKeepTheirInnerReferences) {
  LoaderFixture f;
  // #head is an id inside the template, so each placed copy must resolve it to its own Head, even
  // with two copies in one scene.
  f.assets.Write("templates/Pair.json", R"({"object": {"name": "Pair", "components": [{"class": "Gadget", "target": "#head"}],
    "children": [{"id": "head", "name": "Head", "position": [0, 1], "components": [{"class": "Gadget", "count": 1}]}]}})");
  // Keys in set are child names. Only the right copy's Head changes: count 1 becomes 9 and y 1
  // becomes 2, while Hat is a child the template does not have. References written in set use the
  // scene's ids, so #left and #right work there.
  ASSERT_TRUE(f.Load(R"({"objects": [
    {"id": "left", "template": "Pair", "name": "Left", "position": [-5, 0]},
    {"id": "right", "template": "Pair", "name": "Right", "position": [5, 0],
     "set": {"Head": {"position": [0, 2], "components": [{"class": "Gadget", "count": 9, "partner": "#left"}],
                      "children": [{"name": "Hat", "components": [{"class": "Gadget", "target": "#right"}]}]}}},
    {"name": "Spawner", "components": [{"class": "Gadget", "target": "@Pair", "links": ["#right/Head"]}]}
  ]})"));
  Gadget* left = f.GadgetOn("Left");
  Gadget* right = f.GadgetOn("Right");
  ASSERT_TRUE(left && right);
  EXPECT_EQ(left->target.get(), f.engine->scene().Find("Left/Head"));
  EXPECT_EQ(right->target.get(), f.engine->scene().Find("Right/Head"));
  EXPECT_EQ(f.GadgetOn("Left/Head")->count, 1);
  EXPECT_EQ(f.GadgetOn("Right/Head")->count, 9);
  EXPECT_EQ(f.GadgetOn("Right/Head")->partner.get(), left);
  EXPECT_EQ(f.engine->scene().Find("Right/Head")->transform.position(), Vec3(5, 2, 0));
  EXPECT_EQ(f.GadgetOn("Right/Head/Hat")->target.get(), &right->object());
  // A template reference is a dormant prototype: cloning it makes a live copy.
  Gadget* spawner = f.GadgetOn("Spawner");
  ASSERT_TRUE(spawner->target);
  EXPECT_TRUE(spawner->target->dormant());
  // The prototype exists but cannot be looked up by name, so it is not mistaken for a placed
  // object.
  EXPECT_EQ(f.engine->scene().Find("Pair"), nullptr);
  SceneObject* copy = f.engine->scene().Clone(*spawner->target, Vec3(0, -3, 0), 0);
  // The clone's reference is remapped to the clone's own Head; left as it was, it would still
  // point into the dormant prototype.
  EXPECT_EQ(copy->GetComponent<Gadget>()->target.get(), copy->FindChild("Head"));
}

// One row is one test. label becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores, as GoogleTest requires; text is a whole scene file.
struct BadScene {
  const char* label;
  const char* text;
  const char* expected;  // a piece of the message
};

class SceneLoaderRefuses : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneLoaderRefuses, TheWholeSceneAndNamesThePlace) {
  LoaderFixture f;
  // Crate loads normally; the other two are refused when placed, Odd for a second top level key
  // and Far for a number in a child. The load of Old below succeeds with them in the folder, so a
  // template is checked when a scene refers to it and not up front.
  f.assets.Write("templates/Crate.json", R"({"object": {"name": "Crate", "children": [{"name": "Lid"}]}})");
  f.assets.Write("templates/Odd.json", R"({"object": {"name": "Odd"}, "objects": []})");
  f.assets.Write("templates/Far.json", R"({"object": {"name": "Far", "children": [{"name": "Arm", "position": [1e39, 0]}]}})");
  ASSERT_TRUE(f.Load(R"({"objects": [{"name": "Old", "components": [{"class": "Gadget"}]}]})"));
  std::string error;
  EXPECT_FALSE(f.Load(GetParam().text, &error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
  EXPECT_NE(error.find("scenes/Test.json"), std::string::npos) << error;
  // The previous scene is untouched and nothing of the refused one is left.
  EXPECT_NE(f.engine->scene().Find("Old"), nullptr);
  EXPECT_EQ(f.engine->scene().FindIncludingInactive("New"), nullptr);
  // A count of 1 leaves room for Old alone, so it also catches leftovers under another name, such
  // as Kid or Crate.
  EXPECT_EQ(f.engine->scene().objects().size(), 1u);
}

// The numbers in the rows sit past specific limits: 1e39 exceeds a float (about 3.4e38), 1e400 a
// double (about 1.8e308) and 3000000000 a signed 32-bit integer (2147483647). 4294967297 is 2^32 +
// 1 and would wrap to layer 1 if cut to 32 bits. Two rows fail only in combination: scales 2000 ×
// 1000 give 2000000, and positions 900000 + 200000 give 1100000. In a new row, let the expected
// text name the reason or the place, so that a refusal on other grounds does not pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderRefuses,
    ::testing::Values(
        BadScene{"NotJson", "{objects: ", "not valid JSON"},
        BadScene{"UnknownClass", R"({"objects": [{"name": "New", "components": [{"class": "Nope"}]}]})", "object 'New': unknown component class 'Nope'"},
        BadScene{"UnknownField", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "cnt": 1}]}]})", "field 'Gadget.cnt'"},
        BadScene{"WrongType", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "count": "7"}]}]})", "field 'Gadget.count': expected an integer"},
        BadScene{"MissingId", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "target": "#ghost"}]}]})", "no object with id 'ghost'"},
        BadScene{"WrongComponent", R"({"objects": [{"id": "n", "name": "New", "children": [{"name": "Kid", "components": [{"class": "Gadget", "partner": "#n"}]}]}]})", "object 'New/Kid': field 'Gadget.partner'"},
        BadScene{"BadBinding", R"({"objects": [{"id": "n", "name": "New", "components": [{"class": "Gadget", "onUse": [{"target": "#n", "operation": "Fly"}]}]}]})", "operation 'Fly'"},
        BadScene{"BadArgument", R"({"objects": [{"id": "n", "name": "New", "components": [{"class": "Gadget", "onUse": [{"target": "#n", "operation": "Use", "argument": "x"}]}]}]})", "integer"},
        BadScene{"MissingTemplate", R"({"objects": [{"template": "Nowhere", "name": "New"}]})", "object 'New': field 'template': template 'Nowhere': templates/Nowhere.json: cannot read"},
        BadScene{"EscapingTemplate", R"({"objects": [{"template": "../scenes/Test", "name": "New"}]})", "bad template name"},
        BadScene{"DuplicateId", R"({"objects": [{"id": "x", "name": "New"}, {"id": "x", "name": "New2"}]})", "id 'x' is used twice"},
        BadScene{"UnknownKey", R"({"objects": [{"name": "New", "colour": 1}]})", "unknown key 'colour'"},
        BadScene{"UnknownKeyBesideANumberName", R"({"objects": [{"name": 5, "colour": 1}]})", "unknown key 'colour'"},
        BadScene{"InstanceNameNotAString", R"({"objects": [{"template": "Crate", "name": 5}]})", "object 'Crate': field 'name': expected a string"},
        BadScene{"SetIdNotAString", R"({"objects": [{"template": "Crate", "name": "New", "set": {"Lid": {"id": 7}}}]})", "object 'New/Lid': field 'id': expected a string"},
        BadScene{"KeepNotABool", R"({"objects": [{"name": "New", "keep": "yes"}]})", "object 'New': field 'keep': expected true or false"},
        BadScene{"FractionalLayer", R"({"objects": [{"name": "New", "layer": 1.5}]})", "layer must be an integer"},
        BadScene{"MisspeltBindingKey", R"({"objects": [{"id": "n", "name": "New", "components": [{"class": "Gadget", "onUse": [{"target": "#n", "operation": "Use", "argumnet": 2}]}]}]})", "unknown key 'argumnet' in a binding"},
        BadScene{"CapitalisedBodyType", R"({"objects": [{"name": "New", "components": [{"class": "Body", "type": "Kinematic"}]}]})", "field 'Body.type': expected one of \"static\", \"kinematic\", \"dynamic\", not \"Kinematic\""},
        BadScene{"MisspeltAlignment", R"({"objects": [{"name": "New", "components": [{"class": "UiText", "alignment": "centre"}]}]})", "field 'UiText.alignment'"},
        BadScene{"UnknownTemplateFileKey", R"({"objects": [{"template": "Odd", "name": "New"}]})", "templates/Odd.json: unknown key 'objects'"},
        // Numbers the physics or a float cannot take, each named by object and field.
        BadScene{"PositionBeyondFloat", R"({"objects": [{"name": "New", "position": [0, 1e39], "components": [{"class": "BoxArea", "size": [1, 1]}]}]})", "object 'New': field 'position[1]': number 1e39 is out of range"},
        BadScene{"RotationBeyondFloat", R"({"objects": [{"name": "New", "rotation": 1e39, "components": [{"class": "BoxArea", "size": [1, 1]}]}]})", "object 'New': field 'rotation': number 1e39 is out of range"},
        BadScene{"VelocityBeyondFloat", R"({"objects": [{"name": "New", "components": [{"class": "Body", "velocity": [1e39, 0]}, {"class": "BoxArea", "size": [1, 1]}]}]})", "object 'New': field 'Body.velocity[0]': number 1e39"},
        BadScene{"NumberBeyondDouble", R"({"objects": [{"name": "New", "position": [0, -1e400]}]})", "object 'New': field 'position[1]': number -1e400 is out of range"},
        BadScene{"LargeIntegerInAFloatField", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "speed": 2000000}]}]})", "object 'New': field 'Gadget.speed': number 2000000 is out of range"},
        BadScene{"LargeIntegerInAVector", R"({"objects": [{"name": "New", "scale": [1, 3000000]}]})", "object 'New': field 'scale': entry 1: number 3000000 is out of range"},
        BadScene{"ColourBeyondFloat", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "tint": [1e39, 0, 0]}]}]})", "field 'Gadget.tint[0]': number 1e39"},
        BadScene{"IntegerBeyond32Bits", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "count": 3000000000}]}]})", "object 'New': field 'Gadget.count': integer 3000000000 is out of range"},
        BadScene{"LayerWrappingTo1", R"({"objects": [{"name": "New", "layer": 4294967297}]})", "object 'New': field 'layer': integer 4294967297 is out of range"},
        BadScene{"GravityBeyondFloat", R"({"physics": {"gravity": [0, 1e39]}, "objects": []})", "field 'physics.gravity[1]': number 1e39"},
        BadScene{"ControllerKeyBeyondFloat", R"({"objects": [{"name": "New", "components": [{"class": "Animator", "controller": {"clips": {"Ride": {"curves": [{"property": "localPosition.x", "keys": [[0, 1e39]]}]}}}}]}]})", "object 'New': field 'Animator.controller.clips.Ride.curves[0].keys[0][1]': number 1e39"},
        BadScene{"ScalesMultiplyingOutOfRange", R"({"objects": [{"name": "New", "scale": [2000, 1], "children": [{"name": "Kid", "scale": [1000, 1]}]}]})", "object 'New/Kid': its world scale"},
        BadScene{"PositionsAddingOutOfRange", R"({"objects": [{"name": "New", "position": [900000, 0], "children": [{"name": "Kid", "position": [200000, 0]}]}]})", "object 'New/Kid': its world position"},
        BadScene{"MissingTemplateInAField", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "target": "@Nowhere"}]}]})", "object 'New': field 'Gadget.target': template 'Nowhere': templates/Nowhere.json: cannot read the file"},
        BadScene{"SetOnAMissingChild", R"({"objects": [{"template": "Crate", "name": "New", "set": {"Box": {"active": false}}}]})", "object 'New': field 'set': no child 'Box'"},
        BadScene{"LargeIntegerInAController", R"({"objects": [{"name": "New", "components": [{"class": "Animator", "controller": {"clips": {"Ride": {"curves": [{"property": "localScale.x", "keys": [[0, 2000000]]}]}}}}]}]})", "object 'New': field 'Animator.controller': number 2000000 at clips.Ride.curves[0].keys[0][1] is out of range"},
        BadScene{"NumberInATemplate", R"({"objects": [{"template": "Far", "name": "New"}]})", "object 'New': field 'template': template 'Far': templates/Far.json: object 'Far/Arm': field 'position[0]'"},
        // Every refusal names the object and the field.
        BadScene{"VectorEntryNotANumber", R"({"objects": [{"name": "New", "position": ["x", 1]}]})", "object 'New': field 'position': expected [x, y] or [x, y, z]: entry 0 is not a number"},
        BadScene{"ObjectNotAnObject", R"({"objects": [{"name": "New", "children": [{"name": "Kid"}, 5]}]})", "object 'New/[1]': an object must be a JSON object"},
        BadScene{"OperationNotAString", R"({"objects": [{"id": "n", "name": "New", "components": [{"class": "Gadget", "onUse": [{"target": "#n", "operation": 3}]}]}]})", "object 'New': field 'Gadget.onUse': a binding's \"operation\" is an operation name"},
        BadScene{"BindingClassNotAString", R"({"objects": [{"id": "n", "name": "New", "components": [{"class": "Gadget", "onUse": [{"target": "#n", "operation": "Use", "class": 3}]}]}]})", "a binding's \"class\" is a component class name"},
        BadScene{"SyntaxErrorInAField", R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "weights": [1, 2,]}]}]})", "object 'New': field 'Gadget.weights[1]': not valid JSON"},
        BadScene{"ActiveNotABool", R"({"objects": [{"name": "New", "active": 1}]})", "object 'New': field 'active': expected true or false"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return info.param.label; });

TEST(SceneLoader, MissingSceneFileIsRefused) {
  LoaderFixture f;
  std::string error;
  EXPECT_FALSE(f.engine->LoadSceneNow("Nowhere", &error));
  EXPECT_EQ(error, "scenes/Nowhere.json: no such scene");
  EXPECT_FALSE(f.engine->LoadSceneNow("../etc/passwd", &error));
}

/// `levels` objects named N, each the only child of the one before; `innermost` goes inside the last.
std::string Nested(int levels, const std::string& innermost = "") {
  // Openings and closings are written in equal number, so the text is well formed JSON as long as
  // innermost is empty or valid there. Nested(2) gives {"name": "N", "children": [{"name": "N",
  // "children": []}]}.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  text += innermost;
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

TEST(SceneLoader, DeepNestingIsRefusedBeforeItCanOverflowTheStack) {
  LoaderFixture f;
  std::string error;
  // The parser stops at its depth limit, before the recursive builder or anything else walks it.
  EXPECT_FALSE(f.Load(R"({"objects": [)" + Nested(20000) + "]}", &error));
  EXPECT_NE(error.find("scenes/Test.json: object 'N/N/N/"), std::string::npos) << error.substr(0, 200);
  EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error.substr(0, 200);
  // Depth inside a field's value counts as well, and the message still names the object and field
  // ahead of the run of [0].
  const std::string arrays = std::string(1000000, '[') + std::string(1000000, ']');
  EXPECT_FALSE(f.Load(R"({"objects": [{"name": "New", "components": [{"class": "Gadget", "weights": )" + arrays + "}]}]}", &error));
  EXPECT_NE(error.find("object 'New': field 'Gadget.weights[0][0]"), std::string::npos) << error.substr(0, 200);
  // 100 levels of objects load; templates placed inside templates count toward the same limit.
  ASSERT_TRUE(f.Load(R"({"objects": [)" + Nested(100) + "]}", &error)) << error.substr(0, 200);
  // Deep nests 60 objects and places Deeper, with another 60, inside the last. Each file is under
  // 100 alone, but together they are 120 levels deep, so the count has to carry on across a
  // template.
  f.assets.Write("templates/Deep.json", R"({"object": )" + Nested(60, R"({"template": "Deeper"})") + "}");
  f.assets.Write("templates/Deeper.json", R"({"object": )" + Nested(60) + "}");
  EXPECT_FALSE(f.Load(R"({"objects": [{"template": "Deep", "name": "New"}]})", &error));
  EXPECT_NE(error.find("objects nested deeper than 100 levels"), std::string::npos) << error.substr(0, 200);
}

TEST(SceneLoader, AScenePathOpensAFileOutsideTheAssetsAndNamesStayInside) {
  LoaderFixture f;
  // A slash or a .json ending makes it a path; the bare word json has neither and stays a name.
  for (auto [text, is_path] : {std::pair{"Sandbox", false}, {"C1Level1", false}, {"levels/Try", true},
                               {"Try.json", true}, {"/tmp/x.json", true}, {"json", false}})
    EXPECT_EQ(SceneLoader::IsScenePath(text), is_path) << text;
  f.assets.Write("templates/Unit.json", R"({"object": {"name": "Unit", "components": [{"class": "Gadget", "count": 2}]}})");
  f.assets.Write("scenes/Next.json", R"({"objects": [{"name": "InAssets"}]})");
  // Placed beside the asset folder, not in it, under a name built from the folder's own so that
  // tests do not collide. AssetDir does not delete it; the test does so further down.
  const std::filesystem::path outside = f.assets.root.parent_path() / (f.assets.root.filename().string() + "_Try.json");
  std::ofstream(outside) << R"({"objects": [{"template": "Unit", "name": "Tried"}]})";
  const std::string path = outside.string();
  SceneLoader& loader = f.engine->loader();
  std::string error;
  ASSERT_TRUE(loader.LoadSceneFile(path, &error)) << error;
  // The scene takes the path itself as its name, which is what lets the reload below find the
  // file.
  EXPECT_EQ(f.engine->scene().name(), path);
  EXPECT_EQ(f.GadgetOn("Tried")->count, 2);  // its template came from the assets
  // A restart asks for the scene by its own name and reads the same file again.
  Gadget* first = f.GadgetOn("Tried");
  // LoadScene only asks for the change and the frame that follows carries it out, whereas
  // LoadSceneNow loads before returning.
  f.engine->LoadScene(path);
  f.engine->Frame(1.0f / 60);
  ASSERT_NE(f.GadgetOn("Tried"), nullptr);
  EXPECT_NE(f.GadgetOn("Tried"), first);
  // Any other name resolves inside the assets; once another scene runs, the path is only a name.
  ASSERT_TRUE(f.engine->LoadSceneNow("Next", &error)) << error;
  // LoadScene accepted this path while its own scene was running; with Next in place it is refused
  // as an unknown name, so opening the outside file again takes LoadSceneFile.
  EXPECT_FALSE(f.engine->LoadSceneNow(path, &error));
  EXPECT_NE(error.find("no such scene"), std::string::npos) << error;
  // A file refused names itself; a missing one says so; the running scene stays.
  std::ofstream(outside) << R"({"objects": [{"name": "Bad", "position": [1e39, 0]}]})";
  EXPECT_FALSE(loader.LoadSceneFile(path, &error));
  EXPECT_EQ(error, path + ": object 'Bad': field 'position[0]': number 1e39 is out of range (at most 1000000 either way)");
  std::filesystem::remove(outside);
  EXPECT_FALSE(loader.LoadSceneFile(path, &error));
  EXPECT_EQ(error, path + ": no such file");
  EXPECT_NE(f.engine->scene().Find("InAssets"), nullptr);
}

TEST(SceneLoader, TemplatesPlacedWhileAnotherSceneRunsStartWithTheNewScene) {
  LoaderFixture f;
  f.assets.Write("templates/Unit.json", R"({"object": {"name": "Unit", "components": [{"class": "Gadget"}],
    "children": [{"name": "Part", "components": [{"class": "Gadget"}]}]}})");
  // Pair's own root is a placement of Unit, so Third goes through two templates before its
  // components exist.
  f.assets.Write("templates/Pair.json", R"({"object": {"template": "Unit", "name": "Pair"}})");
  ASSERT_TRUE(f.Load(R"({"objects": [{"template": "Unit", "name": "First"}]})"));
  // This load builds Second and Third while First is still running, the case in which hooks could
  // run too early or be missed.
  ASSERT_TRUE(f.Load(R"({"objects": [{"template": "Unit", "name": "Second"}, {"template": "Pair", "name": "Third"}]})"));
  for (const char* path : {"Second", "Second/Part", "Third", "Third/Part"}) {
    Gadget* g = f.GadgetOn(path);
    ASSERT_NE(g, nullptr) << path;
    // Exactly one entry means the creation hook was neither skipped nor run once while building
    // and again at the start.
    EXPECT_EQ(g->created_when.size(), 1u) << path;
    // No frame has been run, so Start must have happened within the load itself.
    EXPECT_TRUE(g->started) << path;
  }
}

TEST(SceneLoader, KeptObjectsSurviveTheNextLoad) {
  LoaderFixture f;
  ASSERT_TRUE(f.Load(R"({"objects": [{"name": "Keeper", "keep": true, "components": [{"class": "Gadget", "count": 3}]},
                                     {"name": "Gone"}]})"));
  // The raw pointer is held across the next load: keep means that the same object carries on, not
  // a copy with equal fields, and the equal address shows it.
  Gadget* keeper = f.GadgetOn("Keeper");
  ASSERT_TRUE(f.Load(R"({"objects": [{"name": "Next"}]})"));
  EXPECT_EQ(f.GadgetOn("Keeper"), keeper);
  EXPECT_EQ(keeper->count, 3);
  EXPECT_EQ(f.engine->scene().FindIncludingInactive("Gone"), nullptr);
  EXPECT_EQ(keeper->created_when.size(), 1u);  // not created again
}

}  // namespace
}  // namespace grapnel

namespace grapnel {
namespace {

TEST(SceneLoader, PhysicsSettingsApplyPerScene) {
  LoaderFixture f;
  ASSERT_TRUE(f.Load(R"({"physics": {"gravity": [0, -20], "layersApart": [[1, 2]]}, "objects": []})"));
  EXPECT_EQ(f.engine->scene().physics().gravity(), (Vec2{0, -20}));
  // Listed as [1, 2] and asked as (2, 1): the pair holds in both orders.
  EXPECT_FALSE(f.engine->scene().physics().LayersCollide(2, 1));
  ASSERT_TRUE(f.Load(R"({"objects": []})"));  // the next scene starts from the defaults
  EXPECT_TRUE(f.engine->scene().physics().LayersCollide(1, 2));
  std::string error;
  // 40 is past the last layer, 31; the message says physics instead of naming an object because
  // the setting belongs to the scene.
  EXPECT_FALSE(f.Load(R"({"physics": {"layersApart": [[1, 40]]}, "objects": []})", &error));
  EXPECT_NE(error.find("physics: layers are 0 to 31"), std::string::npos) << error;
}

}  // namespace
}  // namespace grapnel
