// Level start (music, volumes, chapter key, quality sets), the pause, restart and exit, and the
// press feedback of on-screen controls.
#include <gtest/gtest.h>

#include <string>

#include "level/manager.h"
#include "level/music_undestroyer.h"
#include "level/register_music.h"
#include "level_fixture.h"
#include "game/store_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/store.h"

namespace grapnel::testing {
namespace {

// Loads a small level scene through the base fixture, changes one input (a stored setting, a
// manager field, a key or a control) and checks the manager and the scene objects afterwards.
// Stored settings go in before Load, since the level start reads them. Load splices its first text
// into the manager's fields and its second into the scene's objects, so both begin with a comma.
// Controls are named by their path in the scene, and frames are then stepped by hand, so the
// delays come out the same on every run. Scene changes are observed through the engine's load
// callback.
class ScreensTest : public LevelTest {
 protected:
  /// The scene loads that the manager asked for.
  std::vector<std::string> loads;
  // Both callers hook this in after Load, so the list begins with the first load the test itself
  // provokes. The callback captures the fixture and replaces whatever was set on the engine
  // before.
  void WatchLoads() {
    engine->on_scene_loaded = [this](const std::string& name, const std::string&) { loads.push_back(name); };
  }
};

// The two volumes differ on purpose: a mixer fed from the other key would fail here.
TEST_F(ScreensTest, LevelStartAppliesVolumesAndTakesTheCheckpointAndCamera) {
  engine->store().SetFloat(kVolumeKey, -20);
  engine->store().SetFloat(kMusicVolumeKey, -35);
  Load();
  EXPECT_FLOAT_EQ(manager->audioMix->GetFloat("Volume"), -20);
  EXPECT_FLOAT_EQ(manager->MusicMix->GetFloat("Music"), -35);
  EXPECT_TRUE(SamePosition(manager->CheckPoint, Vec3(2, 1, 0)));
  EXPECT_EQ(manager->cam.get(), Obj("CameraFollow/Main Camera"));
  ASSERT_TRUE(manager->Zoomer);
  EXPECT_TRUE(manager->Music->IsPlaying());
}

// The key's value before the load, the level entered, and the value afterwards, which is the
// larger of the two: stored 4 and level 2 stay at 4, stored 2 and level 3 become 3.
struct ChapterKeyCase {
  int stored;
  int level;
  int expected;
};

class ChapterKeyTest : public ScreensTest, public ::testing::WithParamInterface<ChapterKeyCase> {};

TEST_P(ChapterKeyTest, EnteringALevelRaisesTheChapterKeyNeverLowersIt) {
  engine->store().SetInt("Chapter1Level", GetParam().stored);
  // The text stops right after the last colon so that the number can be appended; level 3 ends it
  // with "NumberLevel": 3.
  Load(R"(, "ChapterName": "Chapter1Level", "NumberLevel": )" + std::to_string(GetParam().level));
  EXPECT_EQ(engine->store().GetInt("Chapter1Level"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChapterKeyTest,
                         ::testing::Values(ChapterKeyCase{0, 1, 1}, ChapterKeyCase{4, 2, 4}, ChapterKeyCase{2, 3, 3},
                                           ChapterKeyCase{5, 5, 5}));

struct QualityCase {
  int quality;
  bool zero_active;
  bool one_active;
};

class QualityTest : public ScreensTest, public ::testing::WithParamInterface<QualityCase> {};

// Q0 starts active and Q1 inactive, so the cases cover switching a set off as well as on.
TEST_P(QualityTest, QualitySettingSwitchesTheTwoSets) {
  engine->store().SetInt(kQualityKey, GetParam().quality);
  // The null entry stands for an empty slot in the list; the level start has to pass over it and
  // still switch q0.
  Load(R"(, "QualityZero": ["#q0", null], "QualityOne": ["#q1"])",
       R"(, {"id": "q0", "name": "Q0"}, {"id": "q1", "name": "Q1", "active": false})");
  // The lookup must include inactive objects, because in some cases the set under test is switched
  // off.
  EXPECT_EQ(engine->scene().FindIncludingInactive("Q0")->active_self(), GetParam().zero_active);
  EXPECT_EQ(engine->scene().FindIncludingInactive("Q1")->active_self(), GetParam().one_active);
}

// The setting's number does not match the set's name: 1 shows QualityOne, 2 shows QualityZero, and
// 0 hides both.
INSTANTIATE_TEST_SUITE_P(Settings, QualityTest,
                         ::testing::Values(QualityCase{0, false, false}, QualityCase{1, false, true},
                                           QualityCase{2, true, false}));

// Clip numbers count from zero in the Musics list, so clip one is music_finale and clip two is
// music_level. Level 4 guards the edge just below the fifth level.
TEST_F(ScreensTest, MusicKeeperPlaysClipOneOnFifthLevelsAndTwoElsewhere) {
  RegisterMusicClasses(ClassRegistry::Global());
  for (int level : {1, 4, 5}) {
    // The framework has already run SetUp once; running it again gives every level a fresh start
    // instead of the state left by the level before.
    SetUp();
    Load(R"(, "NumberLevel": )" + std::to_string(level),
         R"(, {"name": "Keeper", "components": [{"class": "AudioSource", "clip": "music_menu", "group": "Music"},
                                               {"class": "MusicUnDestroyer", "TheMusic": "#keeper",
                                                "Musics": ["music_menu", "music_finale", "music_level"]}],
             "id": "keeper"})");
    auto* keeper = engine->scene().Find("Keeper")->GetComponent<MusicUnDestroyer>();
    EXPECT_EQ(keeper->TheMusic->clip(), level == 5 ? "music_finale" : "music_level") << "level " << level;
    // The manager's Music must point at the keeper's source, and the scene's own source must be
    // silent, or two tracks would play at once.
    EXPECT_EQ(manager->Music.get(), keeper->TheMusic.get());
    EXPECT_FALSE(Obj("Audio/Music")->GetComponent<AudioSource>()->IsPlaying());
  }
}

TEST_F(ScreensTest, EscapeTogglesThePauseAndClosingItStartsTheTimer) {
  Load();
  Frames(1);
  // Checked first, so that the true value at the end can be put down to closing the pause.
  ASSERT_FALSE(manager->GoTimer);
  Tap("escape");
  EXPECT_TRUE(manager->Paused);
  EXPECT_TRUE(Active("Canvas/PauseScreen"));
  EXPECT_EQ(engine->time.scale(), 0);
  // This press arrives while the time scale is 0, so the manager's key handling must not depend on
  // scaled time.
  Tap("escape");
  EXPECT_FALSE(manager->Paused);
  EXPECT_FALSE(Active("Canvas/PauseScreen"));
  EXPECT_EQ(engine->time.scale(), 1);
  EXPECT_TRUE(manager->GoTimer);  // even before the opening dialogue ended
}

TEST_F(ScreensTest, PauseControlsOpenAndResume) {
  Load();
  // Set by hand to stand for a level in play, without going through the opening.
  manager->GoTimer = true;
  Click("Canvas/HUD/Pause");
  EXPECT_TRUE(manager->Paused);
  EXPECT_FALSE(manager->GoTimer);
  EXPECT_EQ(engine->time.scale(), 0);
  // The comparison below is exact: at scale 0 a second of frames must add nothing at all, not just
  // very little.
  float timer = manager->Timerr;
  Seconds(1);
  EXPECT_EQ(manager->Timerr, timer);  // the level timer stands still
  Click("Canvas/PauseScreen/Panel/Resume");
  EXPECT_FALSE(manager->Paused);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_FALSE(Active("Canvas/PauseScreen"));
  EXPECT_EQ(engine->time.scale(), 1);
}

// With the field null there is no screen to show, yet the pause flag and the time scale must still
// follow the key.
TEST_F(ScreensTest, EscapeWorksWithoutAPauseScreen) {
  Load(R"(, "PauseScreen": null)");
  Tap("escape");
  EXPECT_TRUE(manager->Paused);
  Tap("escape");
  EXPECT_FALSE(manager->Paused);
  EXPECT_EQ(engine->time.scale(), 1);
}

struct LoadCase {
  const char* control;  // a control path, or a key
  const char* scene;
};

class LeaveTest : public ScreensTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LeaveTest, RestartAndExitResumeTimeAndLoadTheirScene) {
  Load();
  WatchLoads();
  Seconds(1.3f);
  std::string control = GetParam().control;
  if (control == "r") {
    Tap("r");
  } else {
    // Cutting the path at "/Panel" leaves the screen that holds the control:
    // "Canvas/PauseScreen/Panel/Restart" gives "Canvas/PauseScreen". The screen is shown directly,
    // without the pause, death or win that would normally open it.
    Obj(control.substr(0, control.find("/Panel")))->SetActive(true);
    // Time is stopped here so that the scale of 1 expected below proves that the control restored
    // it; for the key it was running already.
    engine->time.set_scale(0);
    Click(control);
  }
  EXPECT_EQ(engine->time.scale(), 1);
  // Exactly one load: a control that asked twice would fail here. The assertion also guards the
  // index on the next line.
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Controls, LeaveTest,
                         ::testing::Values(LoadCase{"r", "TestLevel"},
                                           LoadCase{"Canvas/PauseScreen/Panel/Restart", "TestLevel"},
                                           LoadCase{"Canvas/PauseScreen/Panel/Exit", "MainMenu"},
                                           LoadCase{"Canvas/DeathScreen/Panel/Restart", "TestLevel"},
                                           LoadCase{"Canvas/DeathScreen/Panel/Exit", "MainMenu"},
                                           LoadCase{"Canvas/WinScreen/Panel/Exit", "MainMenu"}));

TEST_F(ScreensTest, PressFeedbackShrinksAndRestoresTheControl) {
  Load();
  Seconds(1.3f);
  SceneObject* play = Obj("Canvas/InfoScreen/Panel/Play");
  engine->ui().QueueHold(kRoot + "Canvas/InfoScreen/Panel/Play");
  Frames(1);
  // Holding divides the scale by 1.1, from 1 to about 0.909, on z as well as x. The queued hold
  // takes effect in the frame just run.
  EXPECT_NEAR(play->transform.local_scale().x, 1 / 1.1f, 1e-6f);
  EXPECT_NEAR(play->transform.local_scale().z, 1 / 1.1f, 1e-6f);
  engine->ui().QueueUnhold(kRoot + "Canvas/InfoScreen/Panel/Play");
  Frames(1);
  EXPECT_NEAR(play->transform.local_scale().x, 1, 1e-6f);
}

TEST_F(ScreensTest, ContinueLoadsTheNextSceneOneAndAHalfScaledSecondsLater) {
  Load();
  WatchLoads();
  Obj("Canvas/WinScreen")->SetActive(true);
  Click("Canvas/WinScreen/Panel/Continue");
  // The click has already started the wait. Three seconds at scale 0 must not use up any of it,
  // although they are twice its length.
  engine->time.set_scale(0);
  Seconds(3);
  EXPECT_TRUE(loads.empty());
  engine->time.set_scale(1);
  // 1.4 s of running time is still short of 1.5 s; the 0.15 s after it bring the total to 1.55 s
  // and past the load.
  Seconds(1.4f);
  EXPECT_TRUE(loads.empty());
  Seconds(0.15f);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0], "MainMenu");  // no hero: the menu
}

}  // namespace
}  // namespace grapnel::testing
