// The shipped hero rig loads, wires every field the hero needs and starts the level as friend 0.
#include "tests/player/hero_fixture.h"

#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"

namespace grapnel::testing {
namespace {

TEST(HeroRig, LoadsWithTwentyLinksAndIsReadyAtLevelStart) {
  RegisterAllClasses();
  EngineOptions eo;
  eo.asset_dir = GRAPNEL_ASSET_DIR;
  Engine engine(eo);
  const std::string scene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
    {"name": "Talker", "components": [{"class": "AnimalTalker", "StartTalk": ["hi"]}]},
    {"id": "hero", "template": "HeroRig", "position": [2, 1]}]})";
  std::string error;
  ASSERT_TRUE(engine.loader().LoadSceneText("Rig", scene, "rig", &error)) << error;
  Player* hero = Player::ply.get();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Chains.size(), 20u);
  EXPECT_FLOAT_EQ(hero->doubler, 0.5f);
  ASSERT_TRUE(hero->Hook);
  EXPECT_EQ(hero->Hook->name, "Hook");
  EXPECT_NE(hero->Hook->GetComponent<Hook>(), nullptr);
  EXPECT_EQ(hero->object().tag, "Player");
  ASSERT_TRUE(hero->PlayerHitBox);
  EXPECT_FALSE(hero->PlayerHitBox->is_trigger);
  EXPECT_FLOAT_EQ(hero->PlayerHitBox->size.x, 0.85f);
  EXPECT_FLOAT_EQ(hero->HookSpeed, 10.0f);
  EXPECT_EQ(hero->Talk, "hi");
  EXPECT_TRUE(hero->Cam);
  EXPECT_TRUE(hero->Damagable);
  EXPECT_FALSE(hero->AbilltyButton->object().active_self());
  EXPECT_EQ(hero->Image->picture, "friend_0");
  EXPECT_NE(engine.scene().FindIncludingInactive("Player/HeroCanvas/AbilityButton"), nullptr);

  // Every link sits on the chain at about 1 + i x doubler from the hook, and has no area.
  for (std::size_t i = 0; i < hero->Chains.size(); ++i) {
    SceneObject* link = hero->Chains[i].get();
    EXPECT_NEAR(link->transform.local_position().y, 1.0f + i * hero->doubler - hero->doubler / 2, 1e-4f);
    EXPECT_EQ(link->GetComponent<Area>(), nullptr);
    EXPECT_TRUE(link->transform.IsChildOf(*hero->Rotater));
  }

  // A throw in the rig: the hook leaves the hero and flies toward the tap.
  hero->WaitforStart = true;
  engine.input.pointer = Camera::Main(engine.scene())->WorldToScreen(Vec3(8, 1, 0));
  engine.input.BeginFrame();
  engine.input.PressPrimary();
  engine.Frame(kFrame);
  for (int i = 0; i < 20; ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrame);
  }
  EXPECT_TRUE(hero->HookGo);
  EXPECT_EQ(hero->Hook->transform.parent(), nullptr);
  EXPECT_GT(hero->Hook->transform.position().x, 4.0f);
  EXPECT_GT(hero->ChainLimit, 0);
}

}  // namespace
}  // namespace grapnel::testing
