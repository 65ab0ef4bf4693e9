// The shipped hero rig loads, wires every field the hero needs and starts the level as friend 0.
#include "tests/player/hero_fixture.h"

#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"

namespace grapnel::testing {
namespace {

/// The game's classes over the shipped assets.
EngineOptions RigOptions() {
  RegisterAllClasses();
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  return options;
}

/// A camera, a talker whose opening line is "hi", the hero rig at `hero_at`, then `more` objects.
std::string RigScene(const std::string& hero_at, const std::string& more = "") {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
    {"name": "Talker", "components": [{"class": "AnimalTalker", "StartTalk": ["hi"]}]},
    {"id": "hero", "template": "HeroRig", "position": )" +
         hero_at + "}" + more + "]}";
}

/// One frame with the primary button pressed at the world point `at`.
void TapAt(Engine& engine, Vec3 at) {
  engine.input.pointer = Camera::Main(engine.scene())->WorldToScreen(at);
  engine.input.BeginFrame();
  engine.input.PressPrimary();
  engine.Frame(kFrame);
}

TEST(HeroRig, LoadsWithTwentyLinksAndIsReadyAtLevelStart) {
  Engine engine(RigOptions());
  const std::string scene = RigScene("[2, 1]");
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
  TapAt(engine, Vec3(8, 1, 0));
  for (int i = 0; i < 20; ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrame);
  }
  EXPECT_TRUE(hero->HookGo);
  EXPECT_EQ(hero->Hook->transform.parent(), nullptr);
  EXPECT_GT(hero->Hook->transform.position().x, 4.0f);
  EXPECT_GT(hero->ChainLimit, 0);
}

// The rig's weapons are damage triggers: the ability circle (friends 0 and 5), friend 6's arrows
// and friend 3's killing hook each destroy a walker they reach, leaving the death burst. The
// thrown killing hook flies on to the walker rather than sticking to the area it carries.
struct WeaponCase {
  const char* name;
  int friend_id;
  Vec2 walker;  // relative to the hero
  bool throw_at_walker;
};

class RigWeapons : public ::testing::TestWithParam<WeaponCase> {};

TEST_P(RigWeapons, KillAWalkerTheyReach) {
  const WeaponCase c = GetParam();
  Engine engine(RigOptions());
  const Vec2 hero_at{0, 1};
  const Vec2 at = hero_at + c.walker;
  const std::string scene = RigScene("[0, 1]", R"(,
    {"template": "Walker", "name": "Walker", "position": [)" + std::to_string(at.x) + ", " +
                                                           std::to_string(at.y) + R"(],
     "set": {"Enemy": {"components": [{"class": "enemy", "Speed": 0, "EnemyTargets": false}]}}})");
  std::string error;
  ASSERT_TRUE(engine.loader().LoadSceneText("Rig", scene, "rig", &error)) << error;
  Player* hero = Player::ply.get();
  ASSERT_NE(engine.scene().Find("Walker/Enemy"), nullptr);
  hero->WaitforStart = true;
  hero->ChangePlayer(c.friend_id);
  hero->SetAnimal();
  hero->UseAbillty();
  if (c.throw_at_walker) {
    TapAt(engine, Vec3(at.x, at.y, 0));
  }
  for (int i = 0; i < 60 && engine.scene().Find("Walker/Enemy"); ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrame);
  }
  EXPECT_EQ(engine.scene().Find("Walker/Enemy"), nullptr);
  EXPECT_NE(engine.scene().Find("DeathPuff"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Friends, RigWeapons,
                         ::testing::Values(WeaponCase{"Circle", 0, {1.5f, 0}, false},
                                           WeaponCase{"Arrows", 6, {5, 0.4f}, false},
                                           WeaponCase{"KillingHook", 3, {5, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hook passes through a gate's pressure plate (layer 2, kept apart from the hook's layer by
// the game's physics file) and sticks to the floor below it, where the hero can rest on the plate.
TEST(HeroRig, TheHookFliesThroughAPlateToTheFloor) {
  Engine engine(RigOptions());
  const std::string scene = RigScene("[0, 2]", R"(,
    {"template": "ExitGate", "name": "ExitGate", "position": [3, 0.85], "set": {"Lever": {"active": false}}},
    {"template": "Wall", "name": "Floor", "position": [0, -1],
     "components": [{"class": "BoxArea", "size": [10, 1]}, {"class": "SpriteRenderer", "size": [10, 1]}]})");
  std::string error;
  ASSERT_TRUE(engine.loader().LoadSceneText("Rig", scene, "rig", &error)) << error;
  ASSERT_NEAR(engine.scene().Find("ExitGate/Plate")->transform.position().y, 0, 1e-4f);
  Player* hero = Player::ply.get();
  hero->WaitforStart = true;
  TapAt(engine, Vec3(0, -1, 0));
  for (int i = 0; i < 60 && !hero->HookOn; ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrame);
  }
  ASSERT_TRUE(hero->HookOn);
  EXPECT_LT(hero->Hook->transform.position().y, -0.2f) << "stuck on the floor's top at -0.5, not the plate";
}

}  // namespace
}  // namespace grapnel::testing
