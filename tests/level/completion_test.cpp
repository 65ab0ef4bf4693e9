// A won level: the level timer, the stored level time and chapter total, the chapter unlock, the
// survival countdown, and the move to the next scene (including a next level that names no scene).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "enemies/enemy.h"
#include "enemies/register_enemies.h"
#include "level/manager.h"
#include "level_fixture.h"
#include "game/store_keys.h"
#include "platform/store.h"
#include "platform/ui/ui_text.h"
#include "player/player.h"
#include "player/register_player.h"

namespace grapnel::testing {
namespace {

constexpr const char* kLevelKey = "C1L2Time";
constexpr const char* kOtherLevelKey = "C1L1Time";
constexpr const char* kTotalKey = "C1Total";
constexpr const char* kChapterKey = "C1Level";

/// An asset folder holding the repository's assets but only the scenes a test writes, so that
/// which scene names exist is up to the test.
class AssetFolder {
 public:
  AssetFolder() {
    namespace fs = std::filesystem;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("grapnel_completion_" + std::to_string(getpid()) + "_" + std::string(test->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "scenes");
    for (const auto& entry : fs::directory_iterator(GRAPNEL_ASSET_DIR))
      if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
  }
  ~AssetFolder() { std::filesystem::remove_all(root_); }
  void AddScene(const std::string& name) {
    std::ofstream(root_ / "scenes" / (name + ".json")) << R"({"objects": [{"name": ")" << name << R"(Marker"}]})";
  }
  std::string path() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

class CompletionTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterPlayerClasses(ClassRegistry::Global());
    RegisterEnemyClasses(ClassRegistry::Global());
    EngineOptions options;
    options.asset_dir = assets.path();
    engine = std::make_unique<Engine>(options);
    engine->app.browser_enabled = false;
  }

  /// The hero rig and the level manager template, as level 2 of chapter 1. `manager_fields` and
  /// `objects` are JSON members and objects with a leading comma.
  void LoadLevel(const std::string& next_level, const std::string& manager_fields = "", const std::string& objects = "",
                 int number_level = 2) {
    std::string text = R"({"objects": [
      {"id": "hero", "template": "HeroRig", "name": "Player", "position": [2, 1],
       "components": [{"class": "Player", "NextLevel": ")" + next_level + R"(", "WinScreen": "#lm/Canvas/Loading"}]},
      {"id": "lm", "template": "LevelManager", "name": "LevelManager",
       "components": [{"class": "Manager", "Playerr": "#hero", "CamFollow": "#hero", "TimerInfo": false,
                       "WhichLevelTimer": ")" + std::string(kLevelKey) + R"(", "ChapterTotalTime": ")" + kTotalKey +
                       R"(", "ChapterName": ")" + kChapterKey + R"(", "NumberLevel": )" + std::to_string(number_level) +
                       manager_fields + "}]}" + objects + "]}";
    std::string error;
    ASSERT_TRUE(engine->loader().LoadSceneText("Level2", text, "Level2", &error)) << error;
    manager = Manager::manage.get();
    hero = Player::ply.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(hero, nullptr);
  }

  std::string Label(const std::string& path) { return Obj(path)->GetComponent<UiText>()->text; }
  Store& store() { return engine->store(); }
  /// A run of `seconds` of play in a fresh attempt, won by TimerSet.
  void WinRun(float seconds) {
    LoadLevel("Next");
    manager->Timerr = seconds;
    manager->TimerSet();
  }

  AssetFolder assets;
  Player* hero = nullptr;
};

TEST_F(CompletionTest, TimerRunsOnScaledTimeAndShowsTwoDecimals) {
  LoadLevel("Next");
  Seconds(1);
  EXPECT_EQ(manager->Timerr, 0);
  EXPECT_EQ(Label("Canvas/HUD/Timer/Value"), "");  // empty until play starts

  manager->GoTimer = true;
  Seconds(1.5f);
  EXPECT_NEAR(manager->Timerr, 1.5f, 1e-4f);
  EXPECT_EQ(Label("Canvas/HUD/Timer/Value"), "1.50");

  engine->time.set_scale(0);
  Seconds(1);
  EXPECT_NEAR(manager->Timerr, 1.5f, 1e-4f);
}

TEST_F(CompletionTest, ChapterTotalStaysTheSumOfTheStoredLevelTimes) {
  // Level 1 of the chapter was completed in 20 s; nothing is stored for this level yet (reads 0).
  store().SetFloat(kOtherLevelKey, 20);
  store().SetFloat(kTotalKey, 20);
  struct Run {
    float seconds;
    float total;
  };
  // First run, then a faster and a slower second run: the latest run replaces the stored time.
  for (Run run : {Run{12.5f, 32.5f}, Run{10, 30}, Run{15, 35}}) {
    WinRun(run.seconds);
    EXPECT_FLOAT_EQ(store().GetFloat(kLevelKey), run.seconds);
    EXPECT_FLOAT_EQ(store().GetFloat(kTotalKey), run.total);
    EXPECT_FLOAT_EQ(store().GetFloat(kOtherLevelKey), 20);
    EXPECT_FALSE(manager->GoTimer);
  }
}

TEST_F(CompletionTest, TimerSetShowsGroupedTimesAndASecondCallChangesNothing) {
  store().SetFloat(kTotalKey, 100);
  LoadLevel("Next");
  manager->GoTimer = true;
  manager->Timerr = 1234.5f;
  manager->TimerSet();
  EXPECT_EQ(Label("Canvas/WinScreen/Panel/LevelTime"), "1,234.50");
  EXPECT_EQ(Label("Canvas/HUD/Timer/Value"), "1,234.50");
  EXPECT_EQ(Label("Canvas/WinScreen/Panel/TotalTime"), "1,334.50");

  Seconds(1);  // the timer has stopped
  manager->TimerSet();
  EXPECT_FLOAT_EQ(store().GetFloat(kLevelKey), 1234.5f);
  EXPECT_FLOAT_EQ(store().GetFloat(kTotalKey), 1334.5f);
}

TEST_F(CompletionTest, LevelWithoutATimeKeyBooksNoTime) {
  store().SetFloat(kTotalKey, 40);
  LoadLevel("Next", R"(, "WhichLevelTimer": "")");
  manager->Timerr = 9;
  manager->TimerSet();
  EXPECT_FLOAT_EQ(store().GetFloat(kTotalKey), 40);
  EXPECT_FLOAT_EQ(store().GetFloat(""), 0);
  EXPECT_EQ(Label("Canvas/WinScreen/Panel/LevelTime"), "9.00");
  EXPECT_EQ(Label("Canvas/WinScreen/Panel/TotalTime"), "40.00");
}

TEST_F(CompletionTest, UnlockRaisesTheChapterOncePerAttemptUpToFive) {
  struct Case {
    int level;
    int stored;
    int expected;
  };
  const Case cases[] = {{1, 0, 2}, {2, 4, 4}, {4, 0, 5}, {5, 5, 5}, {5, 3, 5}};
  for (const Case& c : cases) {
    store().SetInt(kChapterKey, c.stored);
    LoadLevel("Next", "", "", c.level);
    manager->UnlockNextLevel();
    manager->UnlockNextLevel();  // a second win routine in the same attempt
    EXPECT_EQ(manager->NumberLevel, std::min(c.level + 1, 5)) << c.level;
    EXPECT_EQ(store().GetInt(kChapterKey), c.expected) << c.level << " " << c.stored;
  }
  // A new attempt (a restart reloads the scene) may unlock again.
  store().SetInt(kChapterKey, 0);
  LoadLevel("Next", "", "", 1);
  manager->UnlockNextLevel();
  EXPECT_EQ(store().GetInt(kChapterKey), 2);
}

TEST_F(CompletionTest, SurvivalCountdownWinsTheLevelAndRemovesTheBoss) {
  store().SetInt(kNextChapterUnlockedKey, 4);  // a later chapter was unlocked before
  LoadLevel("Next", R"(, "Boss": "#boss", "deathEffect": "#effect", "ChapterNumber": 1)",
            R"(, {"id": "boss", "name": "Boss", "position": [5, 3], "rotation": 30, "components": [{"class": "enemy", "enabled": false}]},
               {"id": "effect", "name": "BossDeath", "tag": "Effect", "position": [-9, -9]})");
  Frames(1);
  hero->CallEndDialougeViaButton();  // play starts: the timer, the pursuer and the countdown
  auto* pursuer = dynamic_cast<enemy*>(manager->Boss.get());
  ASSERT_NE(pursuer, nullptr);
  ASSERT_TRUE(pursuer->enabled);
  EXPECT_TRUE(pursuer->Target);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_TRUE(manager->lastLevel);

  Seconds(59.5f);
  EXPECT_NE(engine->scene().Find("Boss"), nullptr);
  EXPECT_EQ(Label("Canvas/HUD/SurvivalCountdown"), "0.50");
  EXPECT_FALSE(hero->GameWon);

  Seconds(0.6f);
  EXPECT_EQ(manager->survival_time_left(), 0);
  EXPECT_EQ(Label("Canvas/HUD/SurvivalCountdown"), "0.00");
  EXPECT_FALSE(manager->lastLevel);
  EXPECT_EQ(store().GetInt(kNextChapterUnlockedKey), 1);  // overwritten, even downward
  EXPECT_EQ(engine->scene().Find("Boss"), nullptr);
  auto effects = engine->scene().FindAllWithTag("Effect");
  ASSERT_EQ(effects.size(), 2u);
  SceneObject* effect = effects[1];
  EXPECT_TRUE(SamePosition(effect->transform.position(), Vec3(5, 3, 0)));
  EXPECT_NEAR(effect->transform.rotation(), 30, 1e-3f);
  // The hero's win line: unlock, the stopped timer and the stored time.
  EXPECT_TRUE(hero->GameWon);
  EXPECT_TRUE(hero->IsSequenceRunning("Dial2"));
  EXPECT_EQ(store().GetInt(kChapterKey), 3);
  EXPECT_FALSE(manager->GoTimer);
  EXPECT_NEAR(store().GetFloat(kLevelKey), 60, 0.05f);

  Seconds(1);  // the countdown is over for good
  EXPECT_EQ(Label("Canvas/HUD/SurvivalCountdown"), "0.00");
}

TEST_F(CompletionTest, CountdownHoldsAtTimeScaleZero) {
  LoadLevel("Next", R"(, "Boss": "#boss")", R"(, {"id": "boss", "name": "Boss", "components": [{"class": "enemy", "enabled": false}]})");
  manager->lastLevel = true;
  Seconds(10);
  engine->time.set_scale(0);
  Seconds(100);
  EXPECT_NEAR(manager->survival_time_left(), 50, 0.05f);
  EXPECT_FALSE(hero->GameWon);
}

TEST_F(CompletionTest, ContinueLoadsTheNextSceneAfterOneAndAHalfScaledSeconds) {
  assets.AddScene("Next");
  LoadLevel("Next");
  Frames(1);
  Obj("Canvas/WinScreen")->SetActive(true);
  engine->time.set_scale(0);
  Click("Canvas/WinScreen/Panel/Continue");
  EXPECT_TRUE(Active("Canvas/Loading"));  // the hero's loading object
  Seconds(3);
  EXPECT_EQ(engine->scene().name(), "Level2");  // held while time stands still

  engine->time.set_scale(1);
  Seconds(1.4f);
  EXPECT_EQ(engine->scene().name(), "Level2");
  Seconds(0.15f);
  EXPECT_EQ(engine->scene().name(), "Next");
}

TEST_F(CompletionTest, NextLevelThatNamesNoSceneIsReportedAndReturnsToTheMenu) {
  struct Case {
    const char* next;
    bool menu_exists;
    const char* expected_scene;
  };
  const Case cases[] = {
      {"Nowhere", true, "MainMenu"},
      {"", true, "MainMenu"},
      {"../scenes/Next", true, "MainMenu"},
      {"Nowhere", false, "Level2"},  // no menu either: the win screen stays
  };
  for (const Case& c : cases) {
    if (c.menu_exists) assets.AddScene("MainMenu");
    else std::filesystem::remove(std::filesystem::path(assets.path()) / "scenes" / "MainMenu.json");
    assets.AddScene("Next");
    LoadLevel(c.next);
    ::testing::internal::CaptureStderr();
    manager->DoNextLevel();
    Frames(1);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine->scene().name(), c.expected_scene) << c.next;
    EXPECT_NE(report.find("next level \"" + std::string(c.next) + "\" names no scene"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
  }
}

TEST_F(CompletionTest, WinOfTheLevelBeforeTheMenuWinsTheGame) {
  assets.AddScene("MainMenu");
  for (const char* next : {"Next", "MainMenu"}) {
    LoadLevel(next);
    hero->CallWin();
    Seconds(6);
    EXPECT_TRUE(Active("Canvas/WinScreen")) << next;
    EXPECT_EQ(store().GetInt(kGameWonKey), std::string(next) == "MainMenu" ? 1 : 0) << next;
  }
}

}  // namespace
}  // namespace grapnel::testing
