// The boss arena (tests/bosses/boss_arena.json) played through `grapnel sim` with its input: the
// skipped opening line starts the waves, and the thrown hook takes a life off the patrolling boss.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim_harness.h"

namespace grapnel::testing {
namespace {

const std::string kArena = std::string(GRAPNEL_SOURCE_DIR) + "/tests/bosses/boss_arena.json";
const std::string kInput = std::string(GRAPNEL_SOURCE_DIR) + "/tests/bosses/boss_arena.input";

TEST(BossArena, TheOpeningStartsTheWavesAndTheHookHitsTheBoss) {
  SimResult r = Sim({"--scene", kArena, "--input", kInput, "--seconds", "7",
                     "--dump", "Chapter2Boss.Lives,Chapter2Boss.Counter,Chapter2Boss.Dead,store:GameIsWonC2"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The first wave (3 s after the skip at 2.3 s) takes Spawn[1].
  EXPECT_EQ(r.out, R"({"Chapter2Boss.Lives":9,"Chapter2Boss.Counter":1,"Chapter2Boss.Dead":false,"store:GameIsWonC2":0})"
                   "\n");
}

}  // namespace
}  // namespace grapnel::testing
