// Plays the shipped scenes in-process: every game class registered, the real assets, an
// in-memory store, and helpers to open a level as a friend, tap, press keys and click controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_classes.h"
#include "level/manager.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/ui_system.h"
#include "player/player.h"

namespace grapnel::testing {

inline constexpr float kRealFrame = 1.0f / 60.0f;
inline const std::string kFriendPages = "LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/";
inline const std::string kAbilityButton = "LevelManager/Player/HeroCanvas/AbilityButton";

class RealLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      RegisterGameClasses(ClassRegistry::Global());
      return true;
    }();
    (void)registered;
    EngineOptions options;
    options.asset_dir = GRAPNEL_ASSET_DIR;
    engine = std::make_unique<Engine>(options);
    engine->app.browser_enabled = false;
  }

  void Load(const std::string& scene) {
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(scene, &error)) << error;
  }
  /// Loads a level and plays its opening as `friend_id` (special friends must be unlocked first):
  /// the friend's button, Y, Space past the intro and Space past the opening line.
  void Open(const std::string& scene, int friend_id = 0) {
    Load(scene);
    Seconds(1.3f);
    if (friend_id >= 5) Click(kFriendPages + "MoreAnimalsButton");
    Click(kFriendPages + (friend_id >= 5 ? "Special/Friend" : "Regular/Friend") + std::to_string(friend_id));
    Key("y");
    Seconds(0.4f);
    Key("space");
    Seconds(0.3f);
    Key("space");
    Frames(2);
    ASSERT_TRUE(hero() && hero()->WaitforStart) << scene;
  }

  Player* hero() const { return Player::ply.get(); }
  Manager* manager() const { return Manager::manage.get(); }
  SceneObject* Obj(const std::string& path) const { return engine->scene().FindIncludingInactive(path); }
  bool Active(const std::string& path) const {
    SceneObject* o = Obj(path);
    return o && o->active_in_hierarchy();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->input.BeginFrame();
      engine->Frame(kRealFrame);
    }
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  /// A key pressed and released in one frame.
  void Key(const std::string& key) {
    engine->input.BeginFrame();
    engine->input.PressKey(key);
    engine->input.ReleaseKey(key);
    engine->Frame(kRealFrame);
  }
  /// A tap at a world point, in one frame.
  void Tap(Vec2 world) {
    engine->input.BeginFrame();
    if (Camera* camera = Camera::Main(engine->scene())) engine->input.pointer = camera->WorldToScreen(Vec3(world));
    engine->input.PressPrimary();
    engine->input.ReleasePrimary();
    engine->Frame(kRealFrame);
  }
  /// A scripted click on a control, run in the next frame; the control must take it.
  void Click(const std::string& path) {
    engine->ui().QueueClick(path);
    Frames(1);
    std::vector<std::string> problems = engine->ui().TakeScriptProblems();
    EXPECT_TRUE(problems.empty()) << path << ": " << (problems.empty() ? "" : problems.front());
  }
  /// Runs frames until `done` holds, at most `seconds`; returns whether it held.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  std::unique_ptr<Engine> engine;
};

}  // namespace grapnel::testing
