// Registration of the level module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// Manager, AnimationChecker.
void RegisterLevelClasses(ClassRegistry& registry);

}  // namespace grapnel
