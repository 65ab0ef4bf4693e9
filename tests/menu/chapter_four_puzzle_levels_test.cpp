// C4Level3 holds two puzzles with one manager at a time: the colour tiles wait below the passage
// that the gallery's win opens, and only then start, with their own manager.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/menu/playthrough_fixture.h"

namespace grapnel::testing {
namespace {

constexpr const char* kScene = "C4Level3";
// The level's solution: the gallery is won at about 119 s and its win opens the passage 4 s later;
// by 130 s the hero has gone through it.
constexpr const char* kBeforeTheGalleryWin = "118";
constexpr const char* kPastThePassage = "130";
constexpr const char* kDump =
    "Passage/Opening.active,Passage:LevelGate.GateIsOpen,ExitGate/Gate:LevelGate.GateIsOpen,"
    "GalleryStone:Puzzles.man,Passage/Opening/TilesStone:Puzzles.man,Player.position";
constexpr float kWallFarSide = 17.0f;  // the x of the wall's far face

nlohmann::json RunTo(const char* seconds) {
  SimResult r = Sim({"--scene", kScene, "--input", (kSolutionDir / (std::string(kScene) + ".input")).string(),
                     "--seconds", seconds, "--dump", kDump});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

TEST(ChapterFourPuzzleLevels, TheColourTilesStartBehindThePassageWithTheirOwnManager) {
  nlohmann::json before = RunTo(kBeforeTheGalleryWin);
  ASSERT_FALSE(before.empty());
  EXPECT_FALSE(before["Passage:LevelGate.GateIsOpen"].get<bool>());
  EXPECT_FALSE(before["Passage/Opening.active"].get<bool>());  // the tiles' board and stone have not started
  EXPECT_EQ(before["GalleryStone:Puzzles.man"], "PuzzleGallery:PuzzleManager");
  EXPECT_TRUE(before["Passage/Opening/TilesStone:Puzzles.man"].is_null());
  EXPECT_LT(before["Player.position"][0].get<float>(), kWallFarSide);

  nlohmann::json after = RunTo(kPastThePassage);
  ASSERT_FALSE(after.empty());
  EXPECT_TRUE(after["Passage:LevelGate.GateIsOpen"].get<bool>());
  EXPECT_TRUE(after["Passage/Opening.active"].get<bool>());
  // The tiles' stone took the manager that started just before it, and the gallery kept its own.
  EXPECT_EQ(after["Passage/Opening/TilesStone:Puzzles.man"], "Passage/Opening/PuzzleColourTiles:PuzzleManager");
  EXPECT_EQ(after["GalleryStone:Puzzles.man"], "PuzzleGallery:PuzzleManager");
  // The gallery opened the way through the wall, not the exit: that is the tiles' to open.
  EXPECT_FALSE(after["ExitGate/Gate:LevelGate.GateIsOpen"].get<bool>());
  EXPECT_GT(after["Player.position"][0].get<float>(), kWallFarSide);
}

}  // namespace
}  // namespace grapnel::testing
