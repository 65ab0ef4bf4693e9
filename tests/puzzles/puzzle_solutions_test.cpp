// Every puzzle's own scene replays its solution to the win: the puzzle solved, the gate opened,
// the hero through it and the next scene ("MainMenu") loaded. The random parts come from the
// seeded game random, so one input gives one game.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/sim_harness.h"

namespace grapnel::testing {
namespace {

const std::string kScenes = GRAPNEL_SOURCE_DIR "/tests/puzzles/";
const std::string kSolutions = GRAPNEL_SOURCE_DIR "/tests/solutions/puzzles/";
const char* kPuzzles[] = {"PuzzlePairs", "PuzzleKeyMaze", "PuzzleGallery", "PuzzleColourTiles"};

TEST(PuzzleSolutions, EachPuzzleSceneIsWonByItsSolution) {
  for (const char* name : kPuzzles) {
    SCOPED_TRACE(name);
    SimResult r = Sim({"--scene", kScenes + name + ".json", "--input", kSolutions + name + ".input", "--until-scene",
                       "MainMenu", "--seconds", "400", "--dump", "scene"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out).at("scene"), "MainMenu") << "the solution did not win the puzzle's scene";
  }
}

TEST(PuzzleSolutions, EveryPuzzleSceneAndSolutionIsListed) {
  int listed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kSolutions)) {
    const std::string stem = entry.path().stem().string();
    bool found = false;
    for (const char* name : kPuzzles) found = found || stem == name;
    EXPECT_TRUE(found) << stem << " is not replayed";
    EXPECT_TRUE(std::filesystem::exists(kScenes + stem + ".json")) << stem;
    ++listed;
  }
  EXPECT_EQ(listed, static_cast<int>(std::size(kPuzzles)));
}

}  // namespace
}  // namespace grapnel::testing
