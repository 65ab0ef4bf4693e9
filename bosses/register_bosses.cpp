// Registration of the boss module's component classes with the scene loader.
#include "bosses/register_bosses.h"

#include "bosses/c4_lvl4.h"
#include "bosses/chapter2_boss.h"
#include "bosses/chapter3_boss_man.h"
#include "bosses/dragon_ball.h"
#include "bosses/dragon_fire.h"
#include "bosses/fight_start_line.h"
#include "bosses/goat_boss.h"
#include "bosses/goat_missile.h"
#include "bosses/the_dragon.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterBossClasses(ClassRegistry& registry) {
  registry.Register<Chapter2Boss>();
  registry.Register<Chapter3BossMan>();
  registry.Register<FightStartLine>();
  registry.Register<C4Lvl4>();
  registry.Register<TheDragon>();
  registry.Register<DragonBall>();
  registry.Register<DragonFire>();
  registry.Register<GoatBoss>();
  registry.Register<GoatMissile>();
}

}  // namespace grapnel
