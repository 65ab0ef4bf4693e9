// The shipped Walker and Pursuer templates placed in a level: the walker patrols its two points,
// the pursuer waits until the opening line ends and then chases the hero.
#include <gtest/gtest.h>

#include "enemies/enemy.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

const char* kTemplateObjects = R"(
  {"template": "Walker", "name": "Walker", "position": [0, 8],
   "set": {"Enemy": {"components": [{"class": "enemy", "EnemyTargets": false}]}}},
  {"id": "pursuer", "template": "Pursuer", "name": "Pursuer", "position": [8, 0],
   "components": [{"class": "enemy", "play": "#hero", "SpawnPoint": "#spawn"}]},
  {"id": "spawn", "name": "Spawn", "position": [0, -3]}
)";

class EnemyTemplatesTest : public ObjectSceneTest {};

TEST_F(EnemyTemplatesTest, WalkerPatrolsAndPursuerStartsWithThePlay) {
  LoadWith(kTemplateObjects, HeroOptions{.input_open = false});
  auto& walker = Get<enemy>("Walker/Enemy");
  auto& pursuer = Get<enemy>("Pursuer");
  manager->Boss = &pursuer;

  Seconds(1);
  EXPECT_EQ(walker.current_point(), &Obj("Walker/PointA"));
  EXPECT_LT(walker.transform().position().x, -1) << "on its way to PointA";
  EXPECT_TRUE(SamePosition(pursuer.transform().position(), {8, 0, 0})) << "waits for the play";

  hero->CallEndDialougeViaButton();
  Seconds(1);
  EXPECT_TRUE(pursuer.Target);
  EXPECT_LT(pursuer.transform().position().x, 8) << "chasing the hero";
}

}  // namespace
}  // namespace grapnel::testing
