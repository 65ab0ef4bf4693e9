// Registration of the enemy module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// enemy, DamageTrigger, TheSkeletons, TheSkeletonsSavedForRay, SkeletonWeapon.
void RegisterEnemyClasses(ClassRegistry& registry);

}  // namespace grapnel
