// Level solutions: every tests/solutions/NAME.input replays scene NAME to the load of the scene
// that follows it; every chapter level scene loads and leaves a hero who waits at its start alone;
// each built chapter chains to the menu with a solution for every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sim_harness.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;
using testing::Sim;
using testing::SimResult;

const fs::path kSolutionDir = fs::path(GRAPNEL_TEST_DATA_DIR).parent_path() / "solutions";
const fs::path kSceneDir = fs::path(GRAPNEL_ASSET_DIR) / "scenes";
// Long enough for the slowest level: C4Level3's two puzzles take their 100 gallery hits and 15
// colour tiles in about 170 s.
constexpr const char* kReplaySeconds = "240";
constexpr const char* kLastLevelNext = "MainMenu";

std::vector<fs::path> FilesIn(const fs::path& dir, const std::regex& name) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), name))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

/// The hero's NextLevel as the level file sets it on its Level placement ("" when it sets none).
std::string NextLevelOf(const std::string& scene) {
  std::ifstream in(kSceneDir / (scene + ".json"));
  const nlohmann::json file = nlohmann::json::parse(in);
  for (const auto& object : file.at("objects")) {
    if (object.value("template", "") != "Level") continue;
    const auto& player = object.at("set").at("Player");
    for (const auto& component : player.at("components"))
      if (component.value("class", "") == "Player") return component.value("NextLevel", "");
  }
  return "";
}

TEST(Solutions, EverySolutionReplaysItsSceneToTheNextOne) {
  const auto solutions = FilesIn(kSolutionDir, std::regex(R"(.*\.input)"));
  ASSERT_FALSE(solutions.empty()) << "no solutions in " << kSolutionDir;
  for (const fs::path& solution : solutions) {
    const std::string scene = solution.stem().string();
    SCOPED_TRACE(scene);
    std::string next = NextLevelOf(scene);
    if (next.empty()) next = kLastLevelNext;
    SimResult r = Sim({"--scene", scene, "--input", solution.string(), "--until-scene", next, "--seconds",
                       kReplaySeconds, "--dump", "scene"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out).at("scene"), next) << "the solution did not reach the next scene";
  }
}

TEST(Solutions, EveryChapterLevelLoads) {
  const auto levels = FilesIn(kSceneDir, std::regex(R"(C\dLevel\d\.json)"));
  ASSERT_FALSE(levels.empty());
  for (const fs::path& level : levels) {
    const std::string scene = level.stem().string();
    SCOPED_TRACE(scene);
    SimResult r = Sim({"--scene", scene, "--seconds", "0"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.err.empty()) << r.err;
  }
}

// Nothing in a level reaches the hero where he starts while the player reads the info screen and
// lets it stand: a hazard that does would take a life before any play.
TEST(Solutions, EveryChapterLevelLeavesAWaitingHeroAlone) {
  constexpr const char* kWaitSeconds = "40";
  for (const fs::path& level : FilesIn(kSceneDir, std::regex(R"(C\dLevel\d\.json)"))) {
    const std::string scene = level.stem().string();
    SCOPED_TRACE(scene);
    SimResult start = Sim({"--scene", scene, "--seconds", "0", "--dump", "Manager.Lives"});
    SimResult waited = Sim({"--scene", scene, "--seconds", kWaitSeconds, "--dump", "Manager.Lives,Player.KillOnce"});
    ASSERT_EQ(start.status, 0) << start.err;
    ASSERT_EQ(waited.status, 0) << waited.err;
    const nlohmann::json after = nlohmann::json::parse(waited.out);
    EXPECT_EQ(after.at("Manager.Lives"), nlohmann::json::parse(start.out).at("Manager.Lives"));
    EXPECT_FALSE(after.at("Player.KillOnce").get<bool>());
  }
}

TEST(Solutions, EachBuiltChapterChainsToTheMenuWithASolutionPerLevel) {
  constexpr int kBuiltChapters[] = {1, 2, 3, 4, 5};
  constexpr int kLevelsPerChapter = 5;
  for (int chapter : kBuiltChapters) {
    for (int n = 1; n <= kLevelsPerChapter; ++n) {
      const std::string prefix = "C" + std::to_string(chapter) + "Level";
      const std::string scene = prefix + std::to_string(n);
      EXPECT_EQ(NextLevelOf(scene), n < kLevelsPerChapter ? prefix + std::to_string(n + 1) : kLastLevelNext) << scene;
      EXPECT_TRUE(fs::exists(kSolutionDir / (scene + ".input"))) << "no solution for " << scene;
    }
  }
}

}  // namespace
}  // namespace grapnel
