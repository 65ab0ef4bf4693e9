// The colour tiles: the first change 3 s after the board shows, new colours with their glyphs and
// one white tile, a success on the white tile (an early change and the shrinking interval), a
// failure's reset, the fifteenth success ending the changes, and a changer without tiles.
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace grapnel::testing {
namespace {

constexpr int kTiles = 9;
constexpr int kWhite = 5;

class ColourTiles : public PuzzleLevel {
 protected:
  void SetUp() override {
    PuzzleLevel::SetUp();
    OpenPuzzle("ColourTiles");
  }
  Puzzles& tile(int i) { return *Piece("Tile" + std::to_string(i) + "/ColorMatt").GetComponent<Puzzles>(); }
  Puzzles& changer() { return *Piece("Changer").GetComponent<Puzzles>(); }
  Puzzles& piece() { return *Piece("Piece").GetComponent<Puzzles>(); }
  std::string Label() { return Piece("Wins").GetComponent<TextLabel>()->text; }
  int WhiteTile() {
    for (int i = 0; i < kTiles; ++i)
      if (tile(i).NumberMe == kWhite) return i;
    return -1;
  }
  /// Puts the piece on tile i (or off every tile with -1) and lets physics see it.
  void PieceOn(int i) {
    const Vec3 at = i < 0 ? Vec3{-3.9f, -0.35f, 0} : Local("Tile" + std::to_string(i));
    Piece("Piece").transform.SetLocalPosition(at);
    Frames(3);
  }
};

TEST_F(ColourTiles, TheFirstChangeComesThreeSecondsAfterTheBoardShowsAndCountsAsAMiss) {
  Seconds(2.9f);
  EXPECT_EQ(WhiteTile(), -1);
  manager_().WinCount = 3;
  Seconds(0.2f);
  ASSERT_NE(WhiteTile(), -1);
  EXPECT_EQ(manager_().WinCount, 0);
  EXPECT_EQ(Label(), "Win 15: 0");
  EXPECT_FLOAT_EQ(changer().timeDecrease, 5.9f);
  // Every tile shows its colour's glyph; exactly one is white.
  int whites = 0;
  for (int i = 0; i < kTiles; ++i) {
    const Puzzles& t = tile(i);
    whites += t.NumberMe == kWhite;
    EXPECT_TRUE(t.NumberMe == kWhite || (t.NumberMe >= 0 && t.NumberMe <= 3)) << t.NumberMe;
    EXPECT_EQ(t.glyph->picture, Puzzles::GlyphFor(t.NumberMe));
  }
  EXPECT_EQ(whites, 1);
  EXPECT_EQ(tile(WhiteTile()).GetComponent<SpriteRenderer>()->color.b, 1);
}

TEST_F(ColourTiles, TheWhiteTileCountsAtOnceAndTheNextTurnsTakeTheShorterInterval) {
  Seconds(3.1f);  // the first change
  // A miss at the next change leaves the interval at 6 s while timeDecrease shrinks.
  Seconds(6.0f);
  EXPECT_FLOAT_EQ(changer().timeDecrease, 5.8f);
  const int white = WhiteTile();
  PieceOn(white);
  EXPECT_EQ(manager_().WinCount, 1);
  EXPECT_EQ(Label(), "Win 15: 1");
  EXPECT_FLOAT_EQ(changer().timeDecrease, 5.7f);  // the success changed the colours at once
  EXPECT_EQ(piece().NumberMe, 0);
  EXPECT_FALSE(piece().dontCheck);
  // The next change comes 5.7 s later (timeDecrease as the success left it), and is a miss.
  Seconds(5.6f);
  EXPECT_EQ(manager_().WinCount, 1);
  Seconds(0.2f);
  EXPECT_EQ(manager_().WinCount, 0);
}

TEST_F(ColourTiles, OnlyEnteringTheWhiteTileCounts) {
  Seconds(3.1f);
  const int white = WhiteTile();
  const int other = (white + 1) % kTiles;
  PieceOn(other);
  EXPECT_EQ(manager_().WinCount, 0);
  EXPECT_EQ(piece().NumberMe, tile(other).NumberMe);
  EXPECT_EQ(piece().GetComponent<SpriteRenderer>()->color.r, 1);
  // A tile that turns white under the piece does not count until the piece enters it.
  tile(other).NumberMe = kWhite;
  Frames(3);
  EXPECT_EQ(manager_().WinCount, 0);
}

TEST_F(ColourTiles, TheFifteenthSuccessEndsTheChangesAndWins) {
  Seconds(3.1f);
  manager_().WinCount = 14;
  PieceOn(WhiteTile());
  EXPECT_EQ(manager_().WinCount, 15);
  EXPECT_EQ(Label(), "Win 15: 15");
  EXPECT_FALSE(changer().IsInvoking("ChangeColors"));
  EXPECT_TRUE(piece().dontCheck);
  EXPECT_TRUE(manager_().IsSequenceRunning("WinPuzzle4"));
  Seconds(4.1f);
  EXPECT_FALSE(ScreenShown());
  EXPECT_TRUE(gate().GateIsOpen);
  EXPECT_TRUE(stone().PuzzleFinished);
}

TEST_F(ColourTiles, ClosingTheScreenKeepsTheCount) {
  manager_().WinCount = 5;
  Click(Control("Close"));
  Seconds(7.0f);
  EXPECT_EQ(manager_().WinCount, 5);
  EXPECT_EQ(WhiteTile(), -1);  // no change while closed
}

TEST_F(ColourTiles, AChangerWithoutTilesStillCountsItsTurns) {
  changer().TheColorMats.clear();
  manager_().WinCount = 2;
  Seconds(3.1f);
  EXPECT_EQ(manager_().WinCount, 0);
  EXPECT_FLOAT_EQ(changer().timeDecrease, 5.9f);
}

}  // namespace
}  // namespace grapnel::testing
