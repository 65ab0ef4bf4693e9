// The stone and the puzzle screen: opening only from close enough, freezing the hero, closing and
// hooking again, a stone that names no board, and the solved stone ignoring the hook.
#include "level/manager.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "player/player.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace grapnel::testing {
namespace {

class PuzzleStone : public PuzzleLevel {};

TEST_F(PuzzleStone, TheHookFromCloseEnoughOpensTheScreenAndFreezesTheHero) {
  OpenScene("Pairs");
  EXPECT_FALSE(ScreenShown());
  HookStone();
  EXPECT_TRUE(ScreenShown());
  EXPECT_TRUE(hero()->Stop);
  EXPECT_EQ(manager_().ThePuzzleMenu.get(), &stone());
  EXPECT_TRUE(Active(board_name + "/Screen/Board"));
  EXPECT_FALSE(manager()->pullButton->active_self());
  EXPECT_FALSE(hero()->AbilltyButton->object().active_self());
  // A frozen hero throws no hook at a tap.
  Tap({5, 0});
  Seconds(0.3f);
  EXPECT_TRUE(hero()->Stop);
}

TEST_F(PuzzleStone, TheHookFromFartherThanTheRadiusDoesNothing) {
  OpenScene("Pairs");
  stone().radius = 3;  // the hero stands 4 units from the stone
  HookStone();
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(hero()->Stop);
}

TEST_F(PuzzleStone, ClosingGivesUpForNowAndTheStoneCanBeHookedAgain) {
  OpenPuzzle("Pairs");
  Click(Control("Close"));
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(hero()->Stop);
  // The close control also gives the hero his pull control back.
  EXPECT_TRUE(manager()->pullButton->active_self());
  HookStone(1.0f);
  EXPECT_TRUE(ScreenShown());
  EXPECT_TRUE(hero()->Stop);
}

TEST_F(PuzzleStone, AStoneWithoutTheBoardItNamesIgnoresTheHook) {
  OpenScene("Pairs");
  stone().WhichPuzzle = 2;  // ThePuzzles holds element 0 only
  HookStone();
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(hero()->Stop);
  stone().WhichPuzzle = 0;
  stone().ThePuzzles[0] = nullptr;
  HookStone(1.0f);
  EXPECT_FALSE(ScreenShown());
}

TEST_F(PuzzleStone, ASolvedStoneIgnoresTheHook) {
  OpenScene("Pairs");
  stone().PuzzleFinished = true;
  HookStone();
  EXPECT_FALSE(ScreenShown());
  EXPECT_FALSE(hero()->Stop);
}

TEST_F(PuzzleStone, WhileTheScreenIsOpenTheKeysPlayThePuzzleNotTheControlFocus) {
  OpenPuzzle("Pairs");
  Key("down");
  Key("return");
  EXPECT_EQ(engine->ui().focus().focused(), nullptr);
  EXPECT_TRUE(ScreenShown());  // Return selected a tile; it did not press the focused close control
  // Once the screen is closed, the arrows move the focus over the controls again.
  Click(Control("Close"));
  Frames(1);
  Key("down");
  EXPECT_NE(engine->ui().focus().focused(), nullptr);
}

TEST_F(PuzzleStone, APauseOverTheScreenLeavesTheKeysToThePauseScreen) {
  OpenPuzzle("Pairs");
  Key("escape");
  ASSERT_EQ(engine->time.scale(), 0);
  const Vec3 cursor = Local("Cursor");
  HoldKey("down", 5);
  EXPECT_NEAR(Local("Cursor").y, cursor.y, 1e-6);
  EXPECT_NE(engine->ui().focus().focused(), nullptr);
}

}  // namespace
}  // namespace grapnel::testing
