// Registers the physics component classes (Body, BoxArea, CircleArea) for scene files.
#pragma once

namespace grapnel {
class ClassRegistry;
/// Makes Body, BoxArea and CircleArea known to scene files.
void RegisterPhysicsClasses(ClassRegistry& registry);
}  // namespace grapnel
