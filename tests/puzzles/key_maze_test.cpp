// The key maze: walls and spikes send the piece back to its last registered place, the killer
// sends it to the start and the key home, the key rides on the piece and wins at the lock, and
// the killer jumps between its points.
#include "platform/scene.h"
#include "player/player.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace grapnel::testing {
namespace {

constexpr float kSpeed = 0.05f;

class KeyMaze : public PuzzleLevel {
 protected:
  void SetUp() override {
    PuzzleLevel::SetUp();
    OpenPuzzle("KeyMaze");
  }
  SceneObject& piece() { return Piece("ThisIsPlayer"); }
  Puzzles& killer() { return *Piece("Killer").GetComponent<Puzzles>(); }
  /// Holds a key and returns the piece's local position afterwards.
  Vec3 Steer(const std::string& direction, int frames) {
    HoldKey(direction, frames);
    return Local("ThisIsPlayer");
  }
};

TEST_F(KeyMaze, AWallSendsThePieceBackToItsLastRegisteredPlace) {
  // Right under the shelf (its bottom edge at y -1.45), then up into it.
  killer().CancelInvoke("MoveMeObject");  // keep the killer out of the way
  Steer("right", 70);  // x -0.1: under the shelf
  Seconds(0.3f);
  const Vec3 below_shelf = Local("ThisIsPlayer");
  // Up until the shelf is touched: back to where the piece was 0.1 s of moving earlier.
  HoldKey("up", 30);
  Frames(2);
  const Vec3 after = Local("ThisIsPlayer");
  EXPECT_LT(after.y, -1.45f - 0.35f + 0.01f);  // out of the shelf again
  EXPECT_NEAR(after.x, below_shelf.x, 1e-4);
  EXPECT_FALSE(manager_().IsInvoking("RegisterLastPosition"));
}

TEST_F(KeyMaze, SpikesSendThePieceBackToo) {
  killer().CancelInvoke("MoveMeObject");
  piece().transform.SetLocalPosition({0.9f, -2.9f, 0});
  manager_().RegisterLastPosition();
  const Vec3 home = piece().transform.position();
  Frames(3);
  HoldKey("up", 20);  // into the spikes at (0.9, -2.0)
  Frames(2);
  EXPECT_NEAR(piece().transform.position().y, home.y, 0.3f);
  EXPECT_LT(Local("ThisIsPlayer").y, -2.0f - 0.3f - 0.35f + 0.01f);
}

TEST_F(KeyMaze, TheKeyRidesOnThePieceAndTheKillerSendsBothHome) {
  killer().CancelInvoke("MoveMeObject");
  piece().transform.SetLocalPosition({3.6f, -2.9f, 0});  // onto the key
  Frames(3);
  SceneObject* key = Obj(board_name + "/Screen/Board/ThisIsPlayer/Hold/Key");
  ASSERT_NE(key, nullptr) << "the piece did not pick the key up";
  Steer("left", 20);
  EXPECT_NEAR(key->transform.position().x, piece().transform.position().x, 1e-4);
  // The killer catches the piece: the piece goes to the start, the key home.
  piece().transform.SetPosition(Piece("Killer").transform.position());
  Frames(3);
  EXPECT_NEAR(Local("ThisIsPlayer").x, Local("Start").x, 1e-4);
  EXPECT_NEAR(Local("ThisIsPlayer").y, Local("Start").y, 1e-4);
  EXPECT_EQ(key->transform.parent(), &Piece("KeyHome"));
  EXPECT_NEAR(key->transform.position().x, Piece("KeyHome").transform.position().x, 1e-4);
}

TEST_F(KeyMaze, TheKeyInTheLockWinsAndHidesTheMaze) {
  killer().CancelInvoke("MoveMeObject");
  piece().transform.SetLocalPosition({3.6f, -2.9f, 0});
  Frames(3);
  piece().transform.SetLocalPosition({3.3f, -0.05f, 0});  // the key (above the piece) in the lock
  Frames(3);
  EXPECT_EQ(Obj(board_name + "/Screen/Board/ThisIsPlayer/Hold/Key"), nullptr);  // the key is used up
  EXPECT_TRUE(manager_().IsSequenceRunning("Puzzle2Done"));
  Seconds(4.1f);
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(Obj(board_name + "/Screen/Board")->active_self());
  EXPECT_TRUE(gate().GateIsOpen);
  EXPECT_TRUE(stone().PuzzleFinished);
  EXPECT_FALSE(hero()->Stop);
}

TEST_F(KeyMaze, TheKillerJumpsBetweenItsPointsInTurn) {
  Puzzles& k = killer();
  k.CancelInvoke("MoveMeObject");
  k.limitPoint = 0;
  const Vec3 expected[] = {Local("KillerPoint0"), Local("KillerPoint1"), Local("KillerPoint2"), Local("KillerPoint0")};
  for (const Vec3& p : expected) {
    k.MoveMeObject();
    EXPECT_NEAR(Local("Killer").x, p.x, 1e-4);
    EXPECT_NEAR(Local("Killer").y, p.y, 1e-4);
  }
  EXPECT_EQ(k.limitPoint, 1);
  // Without points it stands still.
  k.Points.clear();
  const Vec3 before = Local("Killer");
  k.MoveMeObject();
  EXPECT_NEAR(Local("Killer").x, before.x, 1e-6);
}

}  // namespace
}  // namespace grapnel::testing
