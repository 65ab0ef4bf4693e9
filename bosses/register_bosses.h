// Registration of the boss module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// Chapter2Boss.
void RegisterBossClasses(ClassRegistry& registry);

}  // namespace grapnel
