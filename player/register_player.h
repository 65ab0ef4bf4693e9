// Registers the hero's component classes (Player, Hook, AnimalTalker) with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

void RegisterPlayerClasses(ClassRegistry& registry);

}  // namespace grapnel
