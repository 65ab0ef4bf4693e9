// Registration of the particle module's component classes with the scene loader.
#pragma once

namespace grapnel {
class ClassRegistry;
/// Makes ParticleEffect known to scene files.
void RegisterParticleClasses(ClassRegistry& registry);
}  // namespace grapnel
