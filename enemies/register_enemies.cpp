// Registration of the enemy module's component classes with the scene loader.
#include "enemies/register_enemies.h"

#include "enemies/damage_trigger.h"
#include "enemies/enemy.h"
#include "enemies/skeleton_weapon.h"
#include "enemies/the_skeletons.h"
#include "enemies/the_skeletons_saved_for_ray.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterEnemyClasses(ClassRegistry& registry) {
  registry.Register<enemy>();
  registry.Register<DamageTrigger>();
  registry.Register<TheSkeletons>();
  registry.Register<TheSkeletonsSavedForRay>();
  registry.Register<SkeletonWeapon>();
}

}  // namespace grapnel
