// The boss fights replay the same in one process: a second replay of a boss level's solution, made
// while the first has left recycled sequence frames behind, gives the same hero, the same boss
// health and the same scene as the first, mid-fight and after the fight.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/sim_harness.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;
using testing::Sim;
using testing::SimResult;

const fs::path kSolutionDir = fs::path(GRAPNEL_TEST_DATA_DIR).parent_path() / "solutions";

struct BossLevel {
  const char* scene;
  /// The boss's health while it fights.
  const char* health;
};
constexpr BossLevel kBossLevels[] = {{"C2Level5", "Chapter2Boss.Lives"},
                                     {"C3Level5", "Chapter3BossMan.Health"},
                                     {"C4Level5", "TheDragon.Health"},
                                     {"C5Level5", "GoatBoss.Health"}};
/// Points in every fight, while its boss still lives.
constexpr const char* kMidFightSeconds[] = {"4", "8", "12"};
/// Long enough for every solution to have left its level.
constexpr const char* kAfterTheFightSeconds = "120";

SimResult Replay(const BossLevel& level, const char* seconds, const std::string& dump) {
  const fs::path solution = kSolutionDir / (std::string(level.scene) + ".input");
  return Sim({"--scene", level.scene, "--input", solution.string(), "--seconds", seconds, "--dump", dump});
}

TEST(BossReplay, ASecondReplayOfEachBossSolutionMatchesTheFirst) {
  for (const BossLevel& level : kBossLevels) {
    const std::string mid_fight = std::string("scene,Player.position,") + level.health;
    for (const char* seconds : kMidFightSeconds) {
      SCOPED_TRACE(std::string(level.scene) + " at " + seconds + " s");
      const SimResult first = Replay(level, seconds, mid_fight);
      ASSERT_EQ(first.status, 0) << first.err;
      EXPECT_EQ(Replay(level, seconds, mid_fight).out, first.out);
    }
    SCOPED_TRACE(std::string(level.scene) + " after the fight");
    const SimResult first = Replay(level, kAfterTheFightSeconds, "scene");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(Replay(level, kAfterTheFightSeconds, "scene").out, first.out);
  }
}

}  // namespace
}  // namespace grapnel
