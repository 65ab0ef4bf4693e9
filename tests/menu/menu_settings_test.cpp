// The settings panel: volumes, resolution, quality, frame rate and camera shake through the
// menu's controls, the first run's defaults, and the stored settings applied at the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/store_keys.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_text.h"

namespace grapnel::testing {
namespace {

// Ends in a slash, so a control's name can be appended as it is.
constexpr const char* kPanel = "Canvas/OptionsScreen/Panel/";
const std::string kFrameRate = std::string(kPanel) + "FrameRate";

class SettingsTest : public MenuTest {
 protected:
  void OpenSettings() { Click("Canvas/MainFace/Items/Settings"); }
  std::string Label(const std::string& path) { return Obj(path)->GetComponent<UiText>()->text; }
  // The text on show, which can differ from the rate in use: text that is refused stays in the
  // entry.
  std::string Entry() { return Obj(kFrameRate)->GetComponent<TextField>()->text; }
  // The reference belongs to the current scene, so look the slider up again after a Load or
  // NewEngine.
  Slider& SliderAt(const char* name) { return *Obj(std::string(kPanel) + name)->GetComponent<Slider>(); }
  /// Types into the frame-rate entry as a player would (focus, text, Return).
  void TypeRate(const std::string& text) {
    // A failed ASSERT leaves this helper but not the test that called it, and it needs the helper
    // to return void.
    ASSERT_TRUE(engine->ui().Type(kFrameRate, text));
    Frames(1);
  }
};

TEST_F(SettingsTest, FirstStartWritesTheDefaultsWithQualityByMemory) {
  struct Case {
    // The steps are met from both sides: 0 changes to 1 somewhere above 1024 and up to 2048 MB, 1
    // to 2 above 3072 and up to 3900 MB. An amount of 0 counts as low.
    int memory_mb;
    int quality;
  } cases[] = {{0, 0}, {1024, 0}, {2048, 1}, {3072, 1}, {3900, 2}, {16384, 2}};
  for (const Case& c : cases) {
    // The first start writes its mark to the store. With the same engine, the second case would be
    // a later start and would get no defaults.
    NewEngine();
    engine->app.system_memory_mb = c.memory_mb;
    // Cleared first, so the 60 read below has to come from the menu's start.
    engine->app.target_frame_rate = 0;
    Load();
    EXPECT_EQ(store().GetInt(kFirstRunKey), 1);
    EXPECT_EQ(store().GetInt(kFrameRateKey), 60);
    EXPECT_EQ(engine->app.target_frame_rate, 60);
    EXPECT_EQ(Entry(), "60");
    EXPECT_EQ(store().GetInt(kQualityKey), c.quality) << c.memory_mb << " MB";
    EXPECT_EQ(engine->app.quality_level, c.quality) << c.memory_mb << " MB";
    EXPECT_EQ(Label(std::string(kPanel) + "Shake/Label"), "Enabled");
  }
}

TEST_F(SettingsTest, LaterStartsApplyWhatIsStoredAndKeepTheQualityChoice) {
  // With this mark set the start must not write defaults, so each value checked below is one
  // stored here.
  store().SetInt(kFirstRunKey, 1);
  store().SetInt(kFrameRateKey, 30);
  store().SetInt(kQualityKey, 1);
  store().SetInt(kCameraShakeOffKey, 1);
  store().SetFloat(kVolumeKey, -20);
  store().SetFloat(kMusicVolumeKey, -80);
  engine->app.system_memory_mb = 16384;  // would choose 2 on a first run
  Load();
  EXPECT_EQ(engine->app.target_frame_rate, 30);
  EXPECT_EQ(engine->app.quality_level, 1);
  EXPECT_EQ(store().GetInt(kQualityKey), 1);
  EXPECT_EQ(Entry(), "30");
  EXPECT_EQ(Label(std::string(kPanel) + "Shake/Label"), "Disabled");
  EXPECT_FLOAT_EQ(SliderAt("Sound").value, -20);
  EXPECT_FLOAT_EQ(engine->audio().Parameter("Volume"), -20);
  EXPECT_FLOAT_EQ(engine->audio().Parameter("Music"), -80) << "silence stays silence";
  // Putting the sliders in place at the start must not write another value over the stored
  // silence.
  EXPECT_FLOAT_EQ(store().GetFloat(kMusicVolumeKey), -80);
}

TEST_F(SettingsTest, SlidersStoreDecibelsWithSilenceFromMinusFifty) {
  struct Case {
    const char* slider;
    const char* key;
    const char* parameter;
    // From -50 down the stored value becomes -80; just above it, -49.9 is kept as it is. The mixer
    // parameter must get the same number as the store.
    float moved_to, stored;
  } cases[] = {{"Sound", kVolumeKey, "Volume", -50, -80},
               {"Sound", kVolumeKey, "Volume", -49.9f, -49.9f},
               {"Music", kMusicVolumeKey, "Music", -50, -80},
               {"Music", kMusicVolumeKey, "Music", -12.5f, -12.5f}};
  Load();
  OpenSettings();
  for (const Case& c : cases) {
    SliderAt(c.slider).SetValue(c.moved_to);
    EXPECT_FLOAT_EQ(store().GetFloat(c.key), c.stored) << c.slider << " at " << c.moved_to;
    EXPECT_FLOAT_EQ(engine->audio().Parameter(c.parameter), c.stored) << c.slider << " at " << c.moved_to;
    // Back to a common position, so that each case is a real move and does not begin where the
    // last one ended.
    SliderAt(c.slider).SetValue(0);
  }
}

TEST_F(SettingsTest, SliderClickOnlyWhileThePanelShows) {
  Load();
  auto* click = Obj("Menu/Audio/Click")->GetComponent<AudioSource>();
  menu->PlaySound();
  EXPECT_FALSE(click->IsPlaying()) << "the sound slider is hidden";
  OpenSettings();
  // Silences what opening the panel may have started, so the sound found playing next comes from
  // the slider.
  click->Stop();
  SliderAt("Sound").SetValue(-10);
  EXPECT_TRUE(click->IsPlaying());
}

TEST_F(SettingsTest, FrameRateEntryClampsShowsStoresAndApplies) {
  struct Case {
    const char* typed;
    const char* shown;
    // Whole numbers are held between 15 and 90: 120 gives 90, 14 and -3 give 15. The limits
    // themselves pass unchanged, and a leading plus is accepted, so "+45" gives 45.
    int applied;
  } cases[] = {{"120", "90", 90}, {"5", "15", 15}, {"30", "30", 30}, {"90", "90", 90}, {"15", "15", 15},
               {"14", "15", 15}, {"-3", "15", 15}, {"+45", "45", 45}};
  Load();
  OpenSettings();
  for (const Case& c : cases) {
    TypeRate(c.typed);
    EXPECT_EQ(Entry(), c.shown) << c.typed;
    EXPECT_EQ(engine->app.target_frame_rate, c.applied) << c.typed;
    EXPECT_EQ(store().GetInt(kFrameRateKey), c.applied) << c.typed;
    EXPECT_EQ(menu->frame_rate_amount(), c.applied) << c.typed;
  }
}

TEST_F(SettingsTest, FrameRateEntryIgnoresTextThatIsNoWholeNumber) {
  Load();
  OpenSettings();
  // A valid rate comes first and differs from the default 60, so text that is wrongly taken, or a
  // fall back to the default, would show.
  TypeRate("45");
  // The whole text has to be a number: trailing letters, a fraction and a leading blank are all
  // refused. The last one does not fit a 32-bit int and is ignored too, not held at 90.
  for (const char* typed : {"", "abc", "30fps", "2.5", " 30", "99999999999999"}) {
    TypeRate(typed);
    // The entry keeps what was typed; only the rate in use and the stored one stay at 45.
    EXPECT_EQ(Entry(), typed);
    EXPECT_EQ(engine->app.target_frame_rate, 45) << typed;
    EXPECT_EQ(store().GetInt(kFrameRateKey), 45) << typed;
  }
}

TEST_F(SettingsTest, ShakeSwitchNamesTheStateAfterThePress) {
  Load();
  OpenSettings();
  const std::string shake = std::string(kPanel) + "Shake";
  Click(shake);
  EXPECT_EQ(Label(shake + "/Label"), "Disabled");
  // The key holds the opposite of the label: 1 means off and goes with "Disabled", 0 with
  // "Enabled".
  EXPECT_EQ(store().GetInt(kCameraShakeOffKey), 1);
  Click(shake);
  EXPECT_EQ(Label(shake + "/Label"), "Enabled");
  EXPECT_EQ(store().GetInt(kCameraShakeOffKey), 0);
}

TEST_F(SettingsTest, ResolutionAndQualityButtons) {
  struct Case {
    const char* button;
    int width, height;
  } resolutions[] = {{"Resolution/R1920x1080", 1920, 1080}, {"Resolution/R1280x720", 1280, 720},
                     {"Resolution/R720x480", 720, 480}};
  Load();
  OpenSettings();
  for (const Case& c : resolutions) {
    Click(std::string(kPanel) + c.button);
    EXPECT_EQ(engine->app.chosen_resolution.width, c.width);
    EXPECT_EQ(engine->app.chosen_resolution.height, c.height);
    EXPECT_TRUE(engine->app.chosen_resolution.fullscreen);
    EXPECT_TRUE(engine->app.resolution_requested);
    EXPECT_EQ(store().GetInt(kResolutionWidthKey), c.width);
    EXPECT_EQ(store().GetInt(kResolutionHeightKey), c.height);
  }
  // The clicks above left this set, so it is cleared to show whether a refused index asks for a
  // resolution.
  engine->app.resolution_requested = false;
  // The three resolutions have the indexes 0 to 2, so these are the nearest ones outside on either
  // side. The stored width stays at 720, from the last button clicked.
  for (int outside : {-1, 3}) menu->SetRes(outside);
  EXPECT_FALSE(engine->app.resolution_requested);
  EXPECT_EQ(store().GetInt(kResolutionWidthKey), 720);

  const char* qualities[] = {"Quality/Low", "Quality/Medium", "Quality/High"};
  // One number serves as index into the names, as stored value and as applied level. The order
  // makes each click change the level left by the one before.
  for (int level : {2, 0, 1}) {
    Click(std::string(kPanel) + qualities[level]);
    EXPECT_EQ(store().GetInt(kQualityKey), level);
    EXPECT_EQ(engine->app.quality_level, level);
  }
}

TEST_F(SettingsTest, SettingsPersistAcrossStarts) {
  const std::filesystem::path dir = assets / "data";
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "grapnel.db").string();
  // A store in a file outlives its engine, which the in-memory one does not. The directory has to
  // exist before the file is opened.
  NewEngine(file);
  // Enough memory for a default of 2, so the 0 chosen below cannot be mistaken for it.
  engine->app.system_memory_mb = 8192;
  Load();
  OpenSettings();
  TypeRate("40");
  Click(std::string(kPanel) + "Quality/Low");
  Click(std::string(kPanel) + "Shake");
  SliderAt("Music").SetValue(-30);
  Frames(1);

  // Replacing the engine on the same file stands for leaving and starting again. The memory size
  // belongs to the engine's app and has to be set once more.
  NewEngine(file);
  engine->app.system_memory_mb = 8192;
  Load();
  EXPECT_EQ(engine->app.target_frame_rate, 40);
  EXPECT_EQ(Entry(), "40");
  EXPECT_EQ(engine->app.quality_level, 0) << "the choice, not the first run's default";
  EXPECT_EQ(Label(std::string(kPanel) + "Shake/Label"), "Disabled");
  EXPECT_FLOAT_EQ(SliderAt("Music").value, -30);
  EXPECT_FLOAT_EQ(engine->audio().Parameter("Music"), -30);
}

}  // namespace
}  // namespace grapnel::testing
