// Registers the physics component classes with the scene loader's registry.
#include "platform/physics/register_physics.h"

#include "platform/class_info.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"

namespace grapnel {

void RegisterPhysicsClasses(ClassRegistry& registry) {
  registry.Register<Body>();
  registry.Register<BoxArea>();
  registry.Register<CircleArea>();
}

}  // namespace grapnel
