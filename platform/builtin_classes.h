// The engine's own component classes (physics, pictures, UI, animation, particles, audio).
#pragma once

namespace grapnel {
class ClassRegistry;
/// Makes every engine component class known to scene files; safe to call more than once.
void RegisterBuiltinClasses(ClassRegistry& registry);
}  // namespace grapnel
