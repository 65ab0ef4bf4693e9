// Registration of the boss module's component classes with the scene loader.
#include "bosses/register_bosses.h"

#include "bosses/chapter2_boss.h"
#include "bosses/chapter3_boss_man.h"
#include "bosses/fight_start_line.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterBossClasses(ClassRegistry& registry) {
  registry.Register<Chapter2Boss>();
  registry.Register<Chapter3BossMan>();
  registry.Register<FightStartLine>();
}

}  // namespace grapnel
