// Registration of the boss module's component classes with the scene loader.
#include "bosses/register_bosses.h"

#include "bosses/chapter2_boss.h"
#include "bosses/goat_boss.h"
#include "bosses/goat_missile.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterBossClasses(ClassRegistry& registry) {
  registry.Register<Chapter2Boss>();
  registry.Register<GoatBoss>();
  registry.Register<GoatMissile>();
}

}  // namespace grapnel
