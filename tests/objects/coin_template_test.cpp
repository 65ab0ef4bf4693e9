// The shipped Coin template in a level: the hook flies through it to the crypt wall behind, and the
// hero pulled along the chain takes it on the way, which stores its name as a collected coin.
#include <gtest/gtest.h>

#include "platform/store.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

const char* kCoinInTheWay = R"(
  {"template": "Coin", "name": "C2Coin3", "position": [2, 0]},
  {"template": "CryptWall", "name": "Wall", "position": [4.5, 0],
   "components": [{"class": "BoxArea", "size": [1, 6]}, {"class": "SpriteRenderer", "size": [1, 6]}]}
)";

class CoinTemplateTest : public ObjectSceneTest {};

TEST_F(CoinTemplateTest, TheHookPassesItAndTheHeroTakesItOnTheWay) {
  LoadWith(kCoinInTheWay, HeroOptions{.links = 12});
  SceneObject& coin = Obj("C2Coin3");
  EXPECT_EQ(coin.tag, "Chapter2Coin");

  Tap({3, 0, 0});
  Seconds(1);
  ASSERT_TRUE(hero->HookOn);
  EXPECT_GT(hook->transform.position().x, 3.8f) << "stuck at the wall, not at the coin";
  EXPECT_EQ(engine().store().GetInt("C2Coin3"), 0);

  PullCommand();
  Seconds(1);
  EXPECT_GT(hero->transform().position().x, 2.5f) << "pulled past the coin";
  EXPECT_EQ(engine().store().GetInt("C2Coin3"), 1);
  EXPECT_EQ(CountLive("C2Coin3"), 0) << "a taken coin is gone";
}

}  // namespace
}  // namespace grapnel::testing
