// Registration of the enemy module's component classes with the scene loader.
#include "enemies/register_enemies.h"

#include "enemies/bats.h"
#include "enemies/bats_attack.h"
#include "enemies/damage_trigger.h"
#include "enemies/enemy.h"
#include "enemies/eye_of_evils.h"
#include "enemies/handing_enemy.h"
#include "enemies/spikes.h"
#include "enemies/skeleton_weapon.h"
#include "enemies/the_skeletons.h"
#include "enemies/the_skeletons_saved_for_ray.h"
#include "enemies/traps.h"
#include "platform/class_info.h"

namespace grapnel {

// Each class is passed as a template argument, which is why its header is included above. A new
// enemy component needs both its include and a line here; until then the registry gets no entry
// for it from this module.
void RegisterEnemyClasses(ClassRegistry& registry) {
  registry.Register<enemy>();
  registry.Register<DamageTrigger>();
  registry.Register<Bats>();
  registry.Register<BatsAttack>();
  registry.Register<HandingEnemy>();
  registry.Register<EyeOfEvils>();
  registry.Register<Spikes>();
  registry.Register<TheSkeletons>();
  registry.Register<TheSkeletonsSavedForRay>();
  registry.Register<SkeletonWeapon>();
  registry.Register<Traps>();
}

}  // namespace grapnel
