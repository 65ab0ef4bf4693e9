// Registration of the puzzle module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// PuzzleManager, Puzzles, UiTouches, GetNumber.
void RegisterPuzzleClasses(ClassRegistry& registry);

}  // namespace grapnel
