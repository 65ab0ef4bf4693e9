// The shipped C4Level4 around its dragon sequence: the sequence is wired to the level's camera,
// labels and shooter, and with friend 2 the owl's lines play before the win screen.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "bosses/c4_lvl4.h"
#include "tests/player/hero_fixture.h"

namespace grapnel::testing {
namespace {

class C4Level4Test : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllClasses();
    EngineOptions options;
    options.asset_dir = GRAPNEL_ASSET_DIR;
    engine = std::make_unique<Engine>(options);
    engine->app.browser_enabled = false;
    std::string error;
    ASSERT_TRUE(engine->loader().LoadScene("C4Level4", &error)) << error;
    hero = Player::ply.get();
    seq = engine->scene().FindFirst<C4Lvl4>();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(seq, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->input.BeginFrame();
      engine->Frame(kFrame);
    }
  }

  std::unique_ptr<Engine> engine;
  Player* hero = nullptr;
  C4Lvl4* seq = nullptr;
};

TEST_F(C4Level4Test, WithTheOwlTheSequencePlaysItsLinesAndEndsOnTheWinScreen) {
  // The owl chosen on the info screen; the hero set down at the gorge's far edge, in the box.
  Frames(2);
  hero->ChangePlayer(2);
  hero->SetAnimal();
  const std::string extra_line = seq->Playertalks.at(10);
  const std::string owl_last_line = seq->Playertalks.at(9);
  const Ref<SceneObject> shooter = engine->scene().FindIncludingInactive("PeakShooter");
  ASSERT_TRUE(shooter);
  ASSERT_EQ(seq->Cam.get(), &Camera::Main(engine->scene())->object()) << "the level's camera";
  hero->transform().SetPosition({22, -2.5, 0});

  std::set<std::string> hero_lines;
  SceneObject* win = Manager::manage->WinScreen.get();
  ASSERT_NE(win, nullptr);
  for (int frame = 0; frame < 120 * 60 && !win->active_self(); ++frame) {
    Frames(1);
    hero_lines.insert(seq->PlayerDil->text);
  }
  EXPECT_TRUE(win->active_self());
  EXPECT_TRUE(seq->OtherPlayer);
  EXPECT_TRUE(hero_lines.count(extra_line)) << "friend 2's extra turn";
  EXPECT_EQ(seq->PlayerDil->text, owl_last_line);
  EXPECT_FALSE(shooter) << "removed at the start";
  EXPECT_TRUE(SamePosition(hero->transform().position(), seq->PlayerStandingPoint->transform.position()));
  EXPECT_TRUE(seq->GoNowDragon);
  EXPECT_EQ(seq->CurrentPoint.get(), seq->dragonPoint.get());
}

}  // namespace
}  // namespace grapnel::testing
