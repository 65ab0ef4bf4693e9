// Registration of the level-object module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// LevelGate, Jail, SpecialItem, TheDoor, WallGates.
void RegisterObjectClasses(ClassRegistry& registry);

}  // namespace grapnel
