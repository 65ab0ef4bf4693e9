// Registration of the boss module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// Chapter2Boss, TheDragon with its DragonBall and DragonFire.
void RegisterBossClasses(ClassRegistry& registry);

}  // namespace grapnel
