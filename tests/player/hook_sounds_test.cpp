// The shipped hero rig's hook is heard: every throw whooshes and rattles its chain out, and the hook
// clanks once where it sticks, not where the chain merely runs out in the air.
#include "tests/player/hero_fixture.h"

namespace grapnel::testing {
namespace {

class HookSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllClasses();
    EngineOptions options;
    options.asset_dir = GRAPNEL_ASSET_DIR;
    engine = std::make_unique<Engine>(options);
    const std::string scene = R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"class": "Camera"}]},
      {"name": "Talker", "components": [{"class": "AnimalTalker", "StartTalk": ["hi"]}]},
      {"template": "HeroRig", "position": [0, 2]},
      {"template": "Wall", "name": "Floor", "position": [0, -1],
       "components": [{"class": "BoxArea", "size": [10, 1]}, {"class": "SpriteRenderer", "size": [10, 1]}]}]})";
    std::string error;
    ASSERT_TRUE(engine->loader().LoadSceneText("Rig", scene, "rig", &error)) << error;
    hero = Player::ply.get();
    ASSERT_NE(hero, nullptr);
    hero->WaitforStart = true;
    chain = hero->object().GetComponent<AudioSource>();
    ASSERT_NE(chain, nullptr);
    ASSERT_TRUE(hero->Hook);
    stick = hero->Hook->GetComponent<Hook>()->StickSound.get();
    ASSERT_NE(stick, nullptr);
  }

  void Frame() {
    engine->input.BeginFrame();
    engine->Frame(kFrame);
  }
  void TapAt(Vec3 at) {
    engine->input.pointer = Camera::Main(engine->scene())->WorldToScreen(at);
    engine->input.BeginFrame();
    engine->input.PressPrimary();
    engine->Frame(kFrame);
    engine->input.BeginFrame();
    engine->input.ReleasePrimary();
  }
  /// Frames until the hook holds (stuck, or at the end of its chain), at most two seconds.
  void UntilHookOn() {
    for (int i = 0; i < 120 && !hero->HookOn; ++i) Frame();
  }

  std::unique_ptr<Engine> engine;
  Player* hero = nullptr;
  AudioSource* chain = nullptr;
  AudioSource* stick = nullptr;
};

TEST_F(HookSounds, AThrowRattlesTheChainAndTheHookClanksWhereItSticks) {
  EXPECT_EQ(chain->clip(), "chain");
  EXPECT_EQ(stick->clip(), "stick");
  TapAt(Vec3(0, -1, 0));
  Frame();
  EXPECT_TRUE(hero->HookSound->IsPlaying()) << "the throw's whoosh";
  EXPECT_TRUE(chain->IsPlaying()) << "the chain pays out";
  const double chain_time = chain->time();
  Frame();
  EXPECT_GT(chain->time(), chain_time) << "one rattle per throw, not one per frame";
  EXPECT_FALSE(stick->IsPlaying()) << "still flying";
  UntilHookOn();
  ASSERT_TRUE(hero->HookOn);
  EXPECT_TRUE(stick->IsPlaying());
  const double stick_time = stick->time();
  Frame();
  EXPECT_GT(stick->time(), stick_time) << "the stuck hook clanks once";

  // A second throw while the hook holds rattles the chain afresh.
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_FALSE(chain->IsPlaying());
  TapAt(Vec3(2, -1, 0));
  Frame();
  EXPECT_TRUE(chain->IsPlaying());
}

TEST_F(HookSounds, AHookThatRunsOutOfChainInTheAirDoesNotClank) {
  TapAt(Vec3(0, 10, 0));  // the open sky above
  UntilHookOn();
  ASSERT_TRUE(hero->HookOn) << "the chain ran out";
  EXPECT_FALSE(stick->IsPlaying());
}

}  // namespace
}  // namespace grapnel::testing
