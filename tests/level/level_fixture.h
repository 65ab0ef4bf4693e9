// Fixture for the level manager's tests: a scene holding the LevelManager template, a plain hero
// object and whatever else a test adds, on an engine with an in-memory store.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "level/manager.h"
#include "level/register_level.h"
#include "platform/builtin_classes.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_scene.h"

namespace grapnel::testing {

inline constexpr float kFrame = 1.0f / 60.0f;
/// Path prefix of the template's objects in the fixture scene.
inline const std::string kRoot = "LevelManager/";

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinClasses(ClassRegistry::Global());
    RegisterLevelClasses(ClassRegistry::Global());
    engine = MakeEngine();
  }

  /// Loads the template with `manager_fields` (JSON members, leading comma) set on its Manager and
  /// `objects` (JSON objects, leading comma) beside it. The hero is a plain object "Hero" at (2, 1).
  void Load(const std::string& manager_fields = "", const std::string& objects = "") {
    std::string text = R"({"objects": [
      {"id": "hero", "name": "Hero", "position": [2, 1],
       "components": [{"class": "SpriteRenderer", "picture": "hero"}]},
      {"id": "lm", "template": "LevelManager", "name": "LevelManager",
       "components": [{"class": "Manager", "Playerr": "#hero", "CamFollow": "#hero")" +
                       manager_fields + "}]}" + objects + "]}";
    std::string error;
    ASSERT_TRUE(engine->loader().LoadSceneText("TestLevel", text, "TestLevel", &error)) << error;
    manager = Manager::manage.get();
    ASSERT_NE(manager, nullptr);
  }

  SceneObject* Obj(const std::string& path) const {
    return engine->scene().FindIncludingInactive(kRoot + path);
  }
  bool Active(const std::string& path) const {
    SceneObject* o = Obj(path);
    return o && o->active_in_hierarchy();
  }
  SceneObject& Hero() const { return *engine->scene().FindIncludingInactive("Hero"); }

  void Frames(int n, float dt = kFrame) { RunFrames(*engine, n, dt); }
  /// Runs frames of 1/60 s until `seconds` of unscaled time have passed.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  /// One frame in which `key` goes down, then one in which it comes up.
  void Tap(const std::string& key) {
    engine->input.BeginFrame();
    engine->input.PressKey(key);
    engine->Frame(kFrame);
    engine->input.BeginFrame();
    engine->input.ReleaseKey(key);
    engine->Frame(kFrame);
  }
  /// A scripted click on a control of the template, run in the next frame.
  void Click(const std::string& path) {
    engine->ui().QueueClick(kRoot + path);
    Frames(1);
    EXPECT_TRUE(engine->ui().TakeScriptProblems().empty()) << path;
  }
  /// Lets the info-screen countdown run out and closes the info screen with its play control.
  void PassInfoScreen() {
    Seconds(5.1f);
    Click("Canvas/InfoScreen/Panel/Play");
  }

  std::unique_ptr<Engine> engine;
  Manager* manager = nullptr;
};

}  // namespace grapnel::testing
