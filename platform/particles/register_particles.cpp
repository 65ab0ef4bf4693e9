// Registers the particle module's component classes.
#include "platform/particles/register_particles.h"

#include "platform/class_info.h"
#include "platform/particles/particle_effect.h"

namespace grapnel {

void RegisterParticleClasses(ClassRegistry& registry) { registry.Register<ParticleEffect>(); }

}  // namespace grapnel
