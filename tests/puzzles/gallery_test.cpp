// The shooting gallery: the spawner's rhythm from the opening, the march, a shot's hit, the count
// and its label, the reset at the defence line (even at 99), and the win at 100.
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "tests/puzzles/puzzle_fixture.h"

namespace grapnel::testing {
namespace {

class Gallery : public PuzzleLevel {
 protected:
  void SetUp() override {
    PuzzleLevel::SetUp();
    OpenPuzzle("Gallery");
  }
  int Enemies() {
    int n = 0;
    for (Puzzles* p : engine->scene().FindAll<Puzzles>()) n += p->Travel && p->object().name == "Enemy";
    return n;
  }
  int Bullets() {
    int n = 0;
    for (Puzzles* p : engine->scene().FindAll<Puzzles>()) n += p->TBullet;
    return n;
  }
  std::string Label() { return Piece("Kills").GetComponent<TextLabel>()->text; }
  Puzzles& spawner() { return *Piece("Spawner").GetComponent<Puzzles>(); }
  Puzzles& gun() { return *Piece("Gun").GetComponent<Puzzles>(); }
  /// One enemy (spawning stopped) put at a local place on the board.
  SceneObject& OneEnemyAt(Vec3 local) {
    spawner().CancelInvoke("StartSpawnSystem");
    for (Puzzles* p : engine->scene().FindAll<Puzzles>())
      if (p->Travel) engine->scene().Destroy(&p->object());
    Frames(1);
    spawner().StartSpawnSystem();
    SceneObject* enemy = nullptr;
    for (Puzzles* p : engine->scene().FindAll<Puzzles>())
      if (p->Travel) enemy = &p->object();
    enemy->transform.SetLocalPosition(local);
    return *enemy;
  }
};

TEST_F(Gallery, TheOpeningStartsAnEnemyASecondThatMarches) {
  EXPECT_EQ(Enemies(), 0);
  Seconds(1.05f);
  EXPECT_EQ(Enemies(), 1);
  Seconds(1.0f);
  EXPECT_EQ(Enemies(), 2);
  // Every 0.1 s an enemy steps by its dir, whatever the frame rate.
  SceneObject& enemy = OneEnemyAt({0, 2, 0});
  const float dy = enemy.GetComponent<Puzzles>()->dir.y;
  Seconds(0.5f);
  EXPECT_NEAR(enemy.transform.local_position().y, 2 + 5 * dy, 1e-3);
}

TEST_F(Gallery, NothingSpawnsWhileTheScreenIsClosedAndReopeningRestartsTheRhythm) {
  Seconds(1.05f);
  ASSERT_EQ(Enemies(), 1);
  Click(Control("Close"));
  Seconds(3.0f);
  HookStone(1.0f);
  ASSERT_TRUE(ScreenShown());
  EXPECT_EQ(Enemies(), 1);  // the one from before, where it was
  Seconds(1.05f);
  EXPECT_EQ(Enemies(), 2);
}

TEST_F(Gallery, AShotRemovesTheEnemyItMeetsAndCounts) {
  Ref<SceneObject> enemy(&OneEnemyAt({Local("Gun").x, 0, 0}));
  Key("return");  // the select control fires
  EXPECT_EQ(Bullets(), 1);
  Seconds(0.4f);
  EXPECT_FALSE(enemy) << "the enemy is still there";
  EXPECT_EQ(Bullets(), 0);
  EXPECT_EQ(manager_().KillCount, 1);
  EXPECT_EQ(Label(), "Kill 100: 1");
  // A shot that meets nothing goes when its flight ends.
  Click(Control("Select"));
  EXPECT_EQ(Bullets(), 1);
  Seconds(0.6f);
  EXPECT_EQ(Bullets(), 0);
}

TEST_F(Gallery, AnEnemyThroughTheLineResetsTheCountEvenAt99) {
  manager_().KillCount = 99;
  OneEnemyAt({0, Local("Line").y + 0.5f, 0});
  Seconds(0.3f);
  EXPECT_EQ(Enemies(), 0);
  EXPECT_EQ(manager_().KillCount, 0);
  EXPECT_EQ(Label(), "Kill 100: 0");
}

TEST_F(Gallery, TheHundredthHitClearsTheGalleryAndWins) {
  Seconds(2.1f);
  ASSERT_GT(Enemies(), 0);
  manager_().KillCount = 98;
  manager_().CheckPuzzle3();
  EXPECT_EQ(Label(), "Kill 100: 99");
  manager_().CheckPuzzle3();
  EXPECT_EQ(Label(), "Kill 100: 100");
  Frames(1);
  EXPECT_EQ(Enemies(), 0);
  EXPECT_FALSE(spawner().IsInvoking("StartSpawnSystem"));
  manager_().CheckPuzzle3();  // never more than 100
  EXPECT_EQ(manager_().KillCount, 100);
  EXPECT_EQ(Label(), "Kill 100: 100");
  Seconds(4.1f);
  EXPECT_FALSE(ScreenShown());
  EXPECT_TRUE(gate().GateIsOpen);
  EXPECT_TRUE(stone().PuzzleFinished);
}

TEST_F(Gallery, MissingPartsAreSkipped) {
  // A spawner without spots spawns nothing.
  spawner().PointToSpawn.clear();
  Seconds(2.1f);
  EXPECT_EQ(Enemies(), 0);
  // Without its label the count still counts and still wins.
  manager_().displayKillCount = nullptr;
  manager_().KillCount = 99;
  manager_().CheckPuzzle3();
  EXPECT_EQ(manager_().KillCount, 100);
  EXPECT_TRUE(manager_().IsSequenceRunning("WinPuzzle3"));
}

}  // namespace
}  // namespace grapnel::testing
