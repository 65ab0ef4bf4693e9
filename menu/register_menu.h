// Registration of the menu module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// MainMenu, Activator.
void RegisterMenuClasses(ClassRegistry& registry);

}  // namespace grapnel
