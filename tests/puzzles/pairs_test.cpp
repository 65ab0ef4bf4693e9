// The pairs puzzle and the cursor: moves by keys and by the on-screen controls, the bounds, and
// the pair rules (match, miss, the same tile, a third tile, finished tiles, closing, the win).
#include "platform/anim/animator.h"
#include "platform/render/sprite_renderer.h"
#include "player/player.h"
#include "puzzles/get_number.h"
#include "puzzles/ui_touches.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace grapnel::testing {
namespace {

// The template's tiles: numbers 1 2 3 4 / 5 6 1 3 / 4 2 6 5 in rows from the top.
constexpr float kColumns[] = {-2.7f, -0.9f, 0.9f, 2.7f};
constexpr float kRows[] = {1.5f, -0.2f, -1.9f};
constexpr float kSpeed = 0.07f;

class Pairs : public PuzzleLevel {
 protected:
  void SetUp() override {
    PuzzleLevel::SetUp();
    OpenPuzzle("Pairs");
  }
  /// Puts the cursor on tile `index` (row by row from the top left) and presses select.
  void Select(int index) {
    Piece("Cursor").transform.SetLocalPosition({kColumns[index % 4], kRows[index / 4], 0});
    manager_().ClickedOn();
  }
  std::string Face(int index) { return Piece("Tile" + std::to_string(index)).GetComponent<Animator>()->current_state(); }
  GetNumber* Tile(int index) { return Piece("Tile" + std::to_string(index)).GetComponent<GetNumber>(); }
  UiTouches& touch() { return *Piece("Cursor").GetComponent<UiTouches>(); }
};

TEST_F(Pairs, KeysAndTheOnScreenControlsMoveTheCursorOnceAFrame) {
  const Vec3 start = Local("Cursor");
  HoldKey("right", 10);
  EXPECT_NEAR(Local("Cursor").x, start.x + 10 * kSpeed, 1e-4);
  HoldKey("pad up", 5);
  EXPECT_NEAR(Local("Cursor").y, start.y + 5 * kSpeed, 1e-4);
  HoldControl("Left", 10);
  EXPECT_NEAR(Local("Cursor").x, start.x, 1e-4);
  HoldControl("Down", 5);
  EXPECT_NEAR(Local("Cursor").y, start.y, 1e-4);
  EXPECT_FALSE(manager_().isWalking);
}

TEST_F(Pairs, ReleasingOneOfTwoHeldDirectionsKeepsTheMoveGoing) {
  PuzzleManager& m = manager_();
  m.ButtonDown(0);
  m.ButtonDown(2);
  Frames(3);
  m.ButtonUp(0);
  const Vec3 mid = Local("Cursor");
  Frames(3);
  EXPECT_TRUE(m.isWalking);
  EXPECT_NEAR(Local("Cursor").y, mid.y + 3 * kSpeed, 1e-4);
  EXPECT_NEAR(Local("Cursor").x, mid.x, 1e-4);
  m.ButtonUp(2);
  EXPECT_FALSE(m.isWalking);
  EXPECT_FALSE(m.Spawning);
  const Vec3 end = Local("Cursor");
  Frames(3);
  EXPECT_NEAR(Local("Cursor").y, end.y, 1e-6);
}

TEST_F(Pairs, TheCursorStaysInsideItsBounds) {
  HoldKey("right", 200);
  EXPECT_FLOAT_EQ(Local("Cursor").x, manager_().LimitXMax);
  HoldKey("down", 200);
  EXPECT_FLOAT_EQ(Local("Cursor").y, manager_().LimitYMin);
  // A move past the bound is corrected in the next frame's step, not in its own.
  manager_().ButtonDown(0);
  manager_().GoDirectionSide(1);
  EXPECT_GT(Local("Cursor").x, manager_().LimitXMax);
  Frames(1);
  EXPECT_LE(Local("Cursor").x, manager_().LimitXMax + kSpeed + 1e-4);
}

TEST_F(Pairs, ReturnSelectsTheTileUnderTheCursor) {
  Key("return");
  EXPECT_EQ(manager_().Number, 5);  // the cursor starts on tile 4
  EXPECT_EQ(touch().one.get(), Tile(4));
  Frames(1);
  EXPECT_EQ(Face(4), "Up");
}

TEST_F(Pairs, TwoTilesWithEqualNumbersMatchAfterTheirPause) {
  Select(4);
  Select(11);
  EXPECT_EQ(manager_().Number2, 5);
  EXPECT_TRUE(touch().NotFinished);
  Seconds(1.9f);
  EXPECT_EQ(manager_().FinishInput, 0);
  Seconds(0.2f);
  EXPECT_EQ(manager_().FinishInput, 1);
  EXPECT_EQ(manager_().Number, 0);
  EXPECT_EQ(manager_().Number2, 0);
  EXPECT_EQ(Face(4), "Done");
  EXPECT_EQ(Face(11), "Done");
  EXPECT_EQ(Piece("Tile4").tag, "Untagged");
  // A finished tile is never picked again.
  Select(4);
  EXPECT_EQ(manager_().Number, 0);
  EXPECT_FALSE(touch().one);
}

TEST_F(Pairs, AMissTurnsBothTilesFaceDownAfterTheirPause) {
  Select(0);
  Select(1);
  Frames(2);
  EXPECT_EQ(Face(0), "Up");
  EXPECT_EQ(Face(1), "Up");
  Seconds(2.1f);
  EXPECT_EQ(Face(0), "Down");
  EXPECT_EQ(Face(1), "Down");
  EXPECT_EQ(manager_().FinishInput, 0);
  EXPECT_EQ(manager_().Number, 0);
  EXPECT_FALSE(touch().one);
  EXPECT_FALSE(touch().two);
}

TEST_F(Pairs, TheOpenTileAgainOrAThirdTileDoNothing) {
  Select(0);
  Select(0);
  EXPECT_EQ(manager_().Number, 1);
  EXPECT_EQ(manager_().Number2, 0);
  EXPECT_FALSE(touch().two);
  Select(1);
  Select(2);  // two are open: ignored
  Frames(2);
  EXPECT_EQ(Face(2), "Down");
  EXPECT_EQ(touch().two.get(), Tile(1));
  // Nothing in reach: a cursor between tiles selects nothing.
  Seconds(2.1f);
  Piece("Cursor").transform.SetLocalPosition({0, 0.65f, 0});
  manager_().ClickedOn();
  EXPECT_EQ(manager_().Number, 0);
}

TEST_F(Pairs, ClosingWithOneTileOpenTurnsItDownAndForgetsIt) {
  Select(0);
  manager_().ClosePuzzle();
  Frames(1);
  EXPECT_EQ(manager_().Number, 0);
  EXPECT_FALSE(touch().one);
  EXPECT_EQ(Piece("Tile0").GetComponent<Animator>()->current_state(), "Down");
}

TEST_F(Pairs, TheLastPairWinsAndOpensTheExitGate) {
  manager_().FinishInput = manager_().RequiredInput - 1;
  Select(4);
  Select(11);
  Seconds(2.1f);
  EXPECT_TRUE(manager_().IsSequenceRunning("DoClose"));
  EXPECT_TRUE(ScreenShown());  // the solved board stays a moment
  Seconds(2.6f);
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(gate().GateIsOpen);
  Seconds(1.5f);
  EXPECT_TRUE(gate().GateIsOpen);
  EXPECT_TRUE(gate().GateHole->active_self());
  EXPECT_TRUE(gate().GetComponent<BoxArea>()->enabled);
  EXPECT_TRUE(stone().PuzzleFinished);
  EXPECT_FALSE(hero()->Stop);
  EXPECT_EQ(Obj("PuzzleStone/Face")->GetComponent<SpriteRenderer>()->picture, "puzzle_stone_solved");
  EXPECT_EQ(Obj("PuzzleStone/Gem")->GetComponent<SpriteRenderer>()->color.g, 1);
  EXPECT_EQ(Obj("PuzzleStone/Gem")->GetComponent<SpriteRenderer>()->color.r, 0);
  EXPECT_TRUE(hero()->IsSequenceRunning("PuzzleFinishedDialouge"));
}

}  // namespace
}  // namespace grapnel::testing
