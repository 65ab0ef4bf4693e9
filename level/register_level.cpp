// Registration of the level module's component classes with the scene loader.
#include "level/register_level.h"

#include "level/animation_checker.h"
#include "level/manager.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterLevelClasses(ClassRegistry& registry) {
  registry.Register<Manager>();
  registry.Register<AnimationChecker>();
}

}  // namespace grapnel
