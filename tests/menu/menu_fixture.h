// Fixture for the main menu's tests: the shipped MainMenu scene on an engine with an in-memory
// store, scripted clicks on its controls by path, keys, and a record of the scene loads asked for.
// The engine's asset folder holds the menu scene alone, so every level load is refused and the
// menu stays, whatever the shipped levels or the registered classes are.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "level/register_music.h"
#include "menu/main_menu.h"
#include "menu/register_menu.h"
#include "platform/builtin_classes.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_scene.h"

namespace grapnel::testing {

inline constexpr float kMenuFrame = 1.0f / 60.0f;
/// Long enough for the pop-in of five items (0.15 s, then 0.325 s per item) to finish.
inline constexpr float kPopInDone = 1.9f;

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinClasses(ClassRegistry::Global());
    RegisterMenuClasses(ClassRegistry::Global());
    RegisterMusicClasses(ClassRegistry::Global());
    MakeMenuOnlyAssets();
    NewEngine();
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(assets);
  }

  /// A fresh engine on the menu-only assets, with a fresh store in memory or the store file at
  /// `store_path`.
  void NewEngine(const std::string& store_path = {}) {
    EngineOptions options;
    options.asset_dir = assets.string();
    options.store_path = store_path;
    engine = std::make_unique<Engine>(options);
    engine->app.browser_enabled = false;
    engine->app.log_to_stderr = false;
    engine->on_scene_loaded = [this](const std::string& name, const std::string&) { loads.push_back(name); };
  }

  /// Loads the shipped menu scene; store keys set before are what the menu start reads.
  void Load() {
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow("MainMenu", &error)) << error;
    menu = engine->scene().FindFirst<MainMenu>();
    ASSERT_NE(menu, nullptr);
  }

  Store& store() { return engine->store(); }
  SceneObject* Obj(const std::string& path) const { return engine->scene().FindIncludingInactive(path); }
  bool Active(const std::string& path) const {
    SceneObject* o = Obj(path);
    return o && o->active_in_hierarchy();
  }

  void Frames(int n) { RunFrames(*engine, n, kMenuFrame); }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  /// A scripted click on a control, run in the next frame; the control must be there to take it.
  void Click(const std::string& path) {
    engine->ui().QueueClick(path);
    Frames(1);
    std::vector<std::string> problems = engine->ui().TakeScriptProblems();
    EXPECT_TRUE(problems.empty()) << path << ": " << (problems.empty() ? "" : problems.front());
  }
  /// One frame in which `key` goes down, then one in which it comes up.
  void Tap(const std::string& key) {
    engine->input.BeginFrame();
    engine->input.PressKey(key);
    engine->Frame(kMenuFrame);
    engine->input.BeginFrame();
    engine->input.ReleaseKey(key);
    engine->Frame(kMenuFrame);
  }

  /// Title face → chapter list → chapter `n`'s page, through the controls, waiting out each pop-in.
  void OpenChapter(int n) {
    Click("Canvas/MainFace/Items/Play");
    Seconds(kPopInDone);
    Click("Canvas/ChapterScreen/Items/Chapter" + std::to_string(n));
    Seconds(kPopInDone);
  }

  std::filesystem::path assets;
  std::unique_ptr<Engine> engine;
  MainMenu* menu = nullptr;
  /// Every scene load the engine attempted, in order (the level scenes may not exist).
  std::vector<std::string> loads;

 private:
  /// The shipped pictures, sounds and templates, and of the scenes only the menu.
  void MakeMenuOnlyAssets() {
    namespace fs = std::filesystem;
    assets = fs::temp_directory_path() / ("grapnel_menu_" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::create_directories(assets / "scenes");
    const fs::path shipped = GRAPNEL_ASSET_DIR;
    for (const char* sub : {"templates", "sounds", "pictures"}) fs::create_directory_symlink(shipped / sub, assets / sub);
    fs::create_symlink(shipped / "scenes" / "MainMenu.json", assets / "scenes" / "MainMenu.json");
  }
};

}  // namespace grapnel::testing
