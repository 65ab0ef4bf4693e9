// The game's own component classes, made known to scene files.
#pragma once

namespace grapnel {
class ClassRegistry;
/// Registers every game component class (and the engine's); safe to call more than once.
void RegisterGameClasses(ClassRegistry& registry);
}  // namespace grapnel
