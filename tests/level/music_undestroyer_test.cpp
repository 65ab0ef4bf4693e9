// The music keeper: the first scene opens the menu after a second, the keeper survives scene loads,
// each scene's start plays its clip from the beginning (a restart too), and the pointer keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/manager.h"
#include "level/music_undestroyer.h"
#include "level/register_level.h"
#include "level/register_music.h"
#include "menu/register_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/builtin_classes.h"
#include "platform/class_info.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "tests/platform/test_scene.h"
#include "tests/sim_harness.h"

namespace grapnel::testing {
namespace {

namespace fs = std::filesystem;

// Checks the music keeper in two ways: through the in-process simulator on the Boot scene, and on
// an engine that the fixture steps itself over a temporary asset folder. The fixture finds the
// keeper in Boot and holds on to that one pointer while scenes change around it. Each test then
// loads scenes or presses keys and reads the keeper's audio source. A clip's play time near zero
// is the sign that it was started over, so the tests let it run for a while before they change
// scene. This constant is the fixed frame length for all of that stepping.
constexpr float kDt = 1.0f / 60.0f;

// Needed before any scene is loaded, as components are created by class name. It runs again for
// every test on the one global registry, so registering a class twice has to be harmless.
void RegisterAll() {
  RegisterBuiltinClasses(ClassRegistry::Global());
  RegisterLevelClasses(ClassRegistry::Global());
  RegisterMusicClasses(ClassRegistry::Global());
  RegisterMenuClasses(ClassRegistry::Global());
}

/// `grapnel sim` in-process; returns the exit status and the dump.
int Sim(std::vector<std::string> args, std::string* out, std::string* err) {
  // The qualifier is required: the function being defined hides the harness's Sim of the same
  // name, and an unqualified call would find just this three-argument one.
  SimResult r = testing::Sim(std::move(args));
  *out = r.out;
  *err = r.err;
  return r.status;
}

// The two run lengths bracket the one-second delay: at 0.9 s the scene is still Boot, at 1.2 s it
// is MainMenu.
TEST(BootScene, OpensTheMainMenuAfterOneSecondWithTheMenuMusic) {
  RegisterAll();
  struct Case {
    const char* seconds;
    const char* dump;
  } cases[] = {
      {"0.9", "\"scene\":\"Boot\""},
      {"1.2", "\"scene\":\"MainMenu\",\"MusicKeeper:AudioSource.clip\":\"music_menu\""},
  };
  for (const Case& c : cases) {
    std::string out, err;
    ASSERT_EQ(Sim({"--scene", "Boot", "--seconds", c.seconds, "--dump", "scene,MusicKeeper:AudioSource.clip"}, &out, &err),
              0)
        << err;
    EXPECT_NE(out.find(c.dump), std::string::npos) << out;
  }
}

/// An asset folder holding the shipped Boot and MainMenu scenes plus a level scene of our own, so
/// the manager's restart can reload that level by its name.
class KeeperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAll();
    // The process id keeps test processes running at the same time out of each other's folders; a
    // leftover folder of the same name is removed next.
    dir = fs::temp_directory_path() / ("grapnel_keeper_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    const fs::path assets = GRAPNEL_ASSET_DIR;
    // These folders are linked whole, while "scenes" is a real folder, so that the generated
    // levels can be written beside the linked scenes without touching the real assets.
    for (const char* sub : {"templates", "sounds", "pictures"}) fs::create_directory_symlink(assets / sub, dir / sub);
    for (const char* scene : {"Boot.json", "MainMenu.json"})
      fs::create_symlink(assets / "scenes" / scene, dir / "scenes" / scene);
    // One level for each level clip: 5 gets music_finale and 3 gets music_level.
    for (int level : {3, 5}) {
      std::ofstream(dir / "scenes" / ("KeeperLevel" + std::to_string(level) + ".json")) << R"({"objects": [
        {"id": "hero", "name": "Hero", "components": [{"class": "SpriteRenderer", "picture": "hero"}]},
        {"template": "LevelManager", "name": "LevelManager",
         "components": [{"class": "Manager", "Playerr": "#hero", "CamFollow": "#hero", "NumberLevel": )"
                                                                           << level << "}]}]}";
    }
    EngineOptions options;
    options.asset_dir = dir.string();
    engine = std::make_unique<Engine>(options);
    engine->app.browser_enabled = false;
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow("Boot", &error)) << error;
    keeper = engine->scene().FindFirst<MusicUnDestroyer>();
    ASSERT_NE(keeper, nullptr);
  }
  // The engine goes first, so that nothing is still using the folder when it is deleted.
  void TearDown() override {
    engine.reset();
    fs::remove_all(dir);
  }

  // Adding 0.5 rounds to the nearest frame: 1.05 s gives 63 frames, where plain truncation could
  // yield 62 after a float error.
  void Seconds(float s) { RunFrames(*engine, static_cast<int>(s * 60.0f + 0.5f), kDt); }
  // Press and release get a frame each, so one call also moves time on by two frames.
  void Key(const char* key) {
    engine->input.BeginFrame();
    engine->input.PressKey(key);
    engine->Frame(kDt);
    engine->input.BeginFrame();
    engine->input.ReleaseKey(key);
    engine->Frame(kDt);
  }
  /// Loads a scene at the end of the next frame, as a control or the manager would.
  void LoadAtFrameEnd(const std::string& name) {
    // This is just a request; the frame that follows carries it out. A failed assertion in this
    // helper ends the helper, not the test that called it.
    engine->LoadScene(name);
    RunFrames(*engine, 1, kDt);
    ASSERT_EQ(engine->scene().name(), name);
  }
  AudioSource& music() const { return *keeper->TheMusic; }

  fs::path dir;
  std::unique_ptr<Engine> engine;
  // Stays valid across scene loads because the keeper object survives them; the engine's end
  // invalidates it.
  MusicUnDestroyer* keeper = nullptr;
};

TEST_F(KeeperTest, EachSceneStartPlaysItsClipFromTheBeginning) {
  EXPECT_TRUE(keeper->menu_scheduled());
  Seconds(1.05f);
  ASSERT_EQ(engine->scene().name(), "MainMenu");
  ASSERT_EQ(engine->scene().FindFirst<MusicUnDestroyer>(), keeper);  // the same keeper, kept
  EXPECT_EQ(music().clip(), "music_menu");
  EXPECT_TRUE(music().IsPlaying());

  // KeeperLevel3 appears twice in a row so that one step changes the scene but not the clip, which
  // must start over all the same.
  struct Step {
    const char* scene;
    const char* clip;
  } steps[] = {{"KeeperLevel5", "music_finale"}, {"KeeperLevel3", "music_level"}, {"KeeperLevel3", "music_level"},
               {"MainMenu", "music_menu"}};
  for (const Step& s : steps) {
    Seconds(0.5f);
    // Proves that the clip had moved on, without which the near-zero time after the load would say
    // nothing.
    ASSERT_GT(music().time(), 0.4);
    LoadAtFrameEnd(s.scene);
    EXPECT_EQ(music().clip(), s.clip) << s.scene;
    EXPECT_TRUE(music().IsPlaying()) << s.scene;
    EXPECT_LT(music().time(), 1e-9) << s.scene;  // started over, also when the clip stayed
    if (Manager* manager = Manager::manage.get(); manager && engine->scene().name() != "MainMenu") {
      EXPECT_EQ(manager->Music.get(), keeper->TheMusic.get()) << s.scene;
    }
  }
  // The keeper exists once, whatever was loaded.
  EXPECT_EQ(engine->scene().FindAll<MusicUnDestroyer>().size(), 1u);
}

// Goes through the manager's own Restart, which finds the level by name in the temporary folder.
// The clip is the same before and after, so the play time falling from about 2 s to zero is what
// shows the restart.
TEST_F(KeeperTest, RestartingALevelRestartsItsMusic) {
  Seconds(1.05f);
  LoadAtFrameEnd("KeeperLevel3");
  Seconds(2);
  ASSERT_GT(music().time(), 1.9);
  Manager::manage->Restart();
  RunFrames(*engine, 1, kDt);
  EXPECT_EQ(engine->scene().name(), "KeeperLevel3");
  EXPECT_EQ(music().clip(), "music_level");
  EXPECT_TRUE(music().IsPlaying());
  EXPECT_LT(music().time(), 1e-9);
}

// Two loads lie between the keys: Boot to the menu by the keeper's timer, then the level. The flag
// sits on the engine's app, not in a scene.
TEST_F(KeeperTest, PointerStaysHiddenAcrossLoadsUntilG) {
  Key("h");
  EXPECT_FALSE(engine->app.pointer_visible);
  Seconds(1.05f);
  LoadAtFrameEnd("KeeperLevel3");
  EXPECT_FALSE(engine->app.pointer_visible);
  Key("g");
  EXPECT_TRUE(engine->app.pointer_visible);
}

TEST_F(KeeperTest, AClipIndexOutsideTheListChangesNothing) {
  Seconds(1.05f);
  // Lets the menu clip run on from its start, so that a wrongly accepted index would show as a
  // jump back in time as well as a changed clip.
  Seconds(0.5f);
  double before = music().time();
  // The indices 3 and -1 try both ends of the list, past the last clip and before the first.
  keeper->ChangeMusic(3);
  keeper->ChangeMusic(-1);
  EXPECT_EQ(music().clip(), "music_menu");
  EXPECT_DOUBLE_EQ(music().time(), before);
}

}  // namespace
}  // namespace grapnel::testing
