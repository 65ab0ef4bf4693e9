// `grapnel sim --monkey`: every shipped scene survives a short random pass (every level also once
// in play), a seed replays exactly, the monkey follows a script, and its clicks reach only
// controls that a click by path can reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_classes.h"
#include "app/sample/beacon.h"
#include "app/scripted_run_limits.h"
#include "app/scripted_run_monkey.h"
#include "platform/class_info.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/test_scene.h"
#include "tests/sim_harness.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;
using testing::Sim;
using testing::SimResult;

/// Simulated seconds of random play per pass: enough for the menus' first screens, a level's
/// info screen or a stretch of play, and short under the sanitizers.
constexpr double kMonkeySeconds = 6;
/// Plays a level's opening (info screen, opening line), so the monkey meets the level in play.
const std::string kLevelOpening = std::string(GRAPNEL_TEST_DATA_DIR) + "/level_opening.input";
constexpr double kLevelOpeningEnd = 3;  // its last event

/// The shipped scenes; with `levels_only`, those that place the level template (a manager and a hero).
std::vector<std::string> ShippedScenes(bool levels_only) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::path(GRAPNEL_ASSET_DIR) / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    if (levels_only) {
      std::ifstream in(entry.path());
      const auto objects = nlohmann::json::parse(in).at("objects");
      if (std::none_of(objects.begin(), objects.end(),
                       [](const nlohmann::json& o) { return o.value("template", "") == "Level"; }))
        continue;
    }
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string SceneName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

class MonkeyFromTheStart : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyFromTheStart, PlaysToTheEndWithoutAFault) {
  SimResult r = Sim({"--scene", GetParam(), "--monkey", "--seed", "1", "--seconds", std::to_string(kMonkeySeconds),
                     "--dump", "scene"});
  EXPECT_EQ(r.status, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Shipped, MonkeyFromTheStart, ::testing::ValuesIn(ShippedScenes(false)), SceneName);

class MonkeyInPlay : public ::testing::TestWithParam<std::string> {};

TEST_P(MonkeyInPlay, PlaysAfterTheOpeningWithoutAFault) {
  // Without --seconds the monkey plays 10 s after the opening; the pass is kept shorter.
  SimResult r = Sim({"--scene", GetParam(), "--input", kLevelOpening, "--monkey", "--seed", "1", "--seconds",
                     std::to_string(kLevelOpeningEnd + kMonkeySeconds), "--dump", "scene"});
  EXPECT_EQ(r.status, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Shipped, MonkeyInPlay, ::testing::ValuesIn(ShippedScenes(true)), SceneName);

TEST(Monkey, TheSeedDecidesThePlay) {
  // The sample's runner turns at every click of its Reverse button, so where it ends shows the play.
  auto run = [](const char* seed) {
    return Sim({"--scene", "Sample", "--monkey", "20", "--seed", seed, "--seconds", "8", "--dump",
                "Runner.position,Beacon.Reversals"});
  };
  SimResult a = run("5"), again = run("5"), other = run("6");
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, again.out);
  EXPECT_NE(a.out, other.out);
  EXPECT_GT(nlohmann::json::parse(a.out)["Beacon.Reversals"].get<int>(), 0) << "the monkey clicks the button";
}

TEST(Monkey, TakesOverAfterTheScriptsLastEvent) {
  // Up to the script's last event (9 s) the run is the script's alone, frame for frame.
  const std::string input = std::string(GRAPNEL_ASSET_DIR) + "/scenes/Sample.input";
  const std::vector<std::string> args = {"--scene", "Sample", "--input", input, "--seconds", "9", "--dump",
                                         "Runner.position,Beacon.Reversals"};
  std::vector<std::string> with_monkey = args;
  with_monkey.insert(with_monkey.end(), {"--monkey", "50"});
  SimResult alone = Sim(args), accompanied = Sim(with_monkey);
  ASSERT_EQ(accompanied.status, 0) << accompanied.err;
  EXPECT_EQ(alone.out, accompanied.out);
  // Without --seconds the monkey plays on for 10 s after it, clicking the Reverse button.
  with_monkey.erase(with_monkey.begin() + 4, with_monkey.begin() + 6);
  SimResult longer = Sim(with_monkey);
  ASSERT_EQ(longer.status, 0) << longer.err;
  EXPECT_GT(nlohmann::json::parse(longer.out)["Beacon.Reversals"].get<int>(), 1);
}

TEST(Monkey, ClicksOnlyControlsAClickByPathReaches) {
  // Decoys a click by path must pass over: a control that is inactive, one not interactable, and
  // a root control whose name an earlier object takes (a path without '/' finds that one first).
  // Only Canvas/Go is fit, so every queued click must land on it.
  const char* scene = R"({"objects": [
    {"id": "beacon", "name": "Beacon", "components": [{"class": "Beacon"}]},
    {"name": "Holder", "children": [{"name": "Twin"}]},
    {"name": "Twin", "components": [{"class": "Button", "onClick": [{"target": "#beacon", "operation": "Reverse"}]}]},
    {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
      {"name": "Off", "active": false,
       "components": [{"class": "Button", "onClick": [{"target": "#beacon", "operation": "Reverse"}]}]},
      {"name": "Dull", "components": [{"class": "Button", "interactable": false}]},
      {"name": "Go", "components": [{"class": "UiRect", "sizeDelta": [0, 0]},
                                    {"class": "Button", "onClick": [{"target": "#beacon", "operation": "Reverse"}]}]}]}
  ]})";
  RegisterGameClasses(ClassRegistry::Global());
  auto engine = testing::MakeEngine();
  std::string error;
  ASSERT_TRUE(engine->loader().LoadSceneText("Decoys", scene, "decoys.json", &error)) << error;
  Monkey monkey(3, kMonkeyRateRange.max);
  constexpr double kDt = 1.0 / 60.0;
  for (int k = 0; k < 300; ++k) {
    engine->input.BeginFrame();
    monkey.ApplyDue(*engine, k * kDt);
    engine->Frame(static_cast<float>(kDt));
    EXPECT_TRUE(engine->ui().TakeScriptProblems().empty()) << "frame " << k;
  }
  ASSERT_GT(monkey.clicks_queued(), 0u);
  // Go has no area, so no random tap lands on it: every reversal is one of the queued clicks.
  auto* beacon = engine->scene().FindFirst<Beacon>();
  ASSERT_NE(beacon, nullptr);
  EXPECT_EQ(static_cast<std::uint64_t>(beacon->Reversals), monkey.clicks_queued());
}

}  // namespace
}  // namespace grapnel
