// The Level template joins the manager and the hero: the friend selection sits in the info screen
// and drives the hero.
#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "level/manager.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_system.h"
#include "player/player.h"

namespace grapnel {
namespace {

TEST(LevelTemplate, FriendPagesInTheInfoScreenAndThePullControlReachTheHero) {
  RegisterGameClasses(ClassRegistry::Global());
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  Engine engine(options);
  std::string error;
  ASSERT_TRUE(engine.loader().LoadSceneText("T", R"({"objects": [{"template": "Level", "name": "LevelManager",
      "components": [{"class": "Manager", "TimerInfo": false}]}]})", "t", &error)) << error;
  Player* hero = Player::ply.get();
  Manager* manager = Manager::manage.get();
  ASSERT_TRUE(hero && manager);
  EXPECT_EQ(manager->Playerr.get(), &hero->object());
  const std::string pages = "LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/";
  ASSERT_EQ(hero->AnimalUi.size(), 6u);
  EXPECT_EQ(hero->AnimalUi[0].get(), engine.scene().FindIncludingInactive(pages + "Regular/Friend0"));
  EXPECT_EQ(hero->MoreAnimalsButton.get(), engine.scene().FindIncludingInactive(pages + "MoreAnimalsButton"));
  EXPECT_EQ(hero->PointA.get(), engine.scene().FindIncludingInactive("LevelManager/Canvas/HUD/Pull/PointA"));

  // The info screen opens at 1.25 s with the pages; picking the rabbit makes him friend 1.
  for (int i = 0; i < 80; ++i) engine.Frame(1.0f / 60);
  ASSERT_NE(engine.scene().Find(pages + "Regular/Friend1"), nullptr);
  engine.ui().QueueClick(pages + "Regular/Friend1");
  engine.input.BeginFrame();
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(engine.ui().TakeScriptProblems().empty());
  EXPECT_EQ(hero->OurAnimal, 1);
  EXPECT_TRUE(manager->charcterSelected);
}

}  // namespace
}  // namespace grapnel
