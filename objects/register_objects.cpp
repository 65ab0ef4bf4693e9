// Registration of the level-object module's component classes with the scene loader.
#include "objects/register_objects.h"

#include "objects/jail.h"
#include "objects/level_gate.h"
#include "objects/special_item.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterObjectClasses(ClassRegistry& registry) {
  registry.Register<LevelGate>();
  registry.Register<Jail>();
  registry.Register<SpecialItem>();
}

}  // namespace grapnel
