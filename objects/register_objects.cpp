// Registration of the level-object module's component classes with the scene loader.
#include "objects/register_objects.h"

#include "objects/animation_trigger_manager.h"
#include "objects/jail.h"
#include "objects/level_gate.h"
#include "objects/special_item.h"
#include "objects/sprite_change.h"
#include "objects/the_door.h"
#include "objects/wall_gates.h"
#include "platform/class_info.h"

namespace grapnel {

// Passes seven component classes to the caller's registry in one straight run, with no condition
// and no result. Classes are listed by hand, so a new one needs its own line here to be registered
// by this function.
void RegisterObjectClasses(ClassRegistry& registry) {
  registry.Register<LevelGate>();
  registry.Register<Jail>();
  registry.Register<SpecialItem>();
  registry.Register<TheDoor>();
  registry.Register<WallGates>();
  registry.Register<SpriteChange>();
  registry.Register<AnimationTriggerManager>();
}

}  // namespace grapnel
