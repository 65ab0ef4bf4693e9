// Registration of the boss module's component classes with the scene loader.
#include "bosses/register_bosses.h"

#include "bosses/c4_lvl4.h"
#include "bosses/chapter2_boss.h"
#include "bosses/dragon_ball.h"
#include "bosses/dragon_fire.h"
#include "bosses/the_dragon.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterBossClasses(ClassRegistry& registry) {
  registry.Register<Chapter2Boss>();
  registry.Register<C4Lvl4>();
  registry.Register<TheDragon>();
  registry.Register<DragonBall>();
  registry.Register<DragonFire>();
}

}  // namespace grapnel
