// Registration of the animation module's component classes with the scene loader.
#pragma once

namespace grapnel {
class ClassRegistry;
/// Makes Animator known to scene files.
void RegisterAnimationClasses(ClassRegistry& registry);
}  // namespace grapnel
