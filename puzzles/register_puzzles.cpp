// Registration of the puzzle module's component classes with the scene loader.
#include "puzzles/register_puzzles.h"

#include "platform/class_info.h"
#include "puzzles/get_number.h"
#include "puzzles/puzzle_manager.h"
#include "puzzles/puzzles.h"
#include "puzzles/ui_touches.h"

namespace grapnel {

void RegisterPuzzleClasses(ClassRegistry& registry) {
  registry.Register<PuzzleManager>();
  registry.Register<Puzzles>();
  registry.Register<UiTouches>();
  registry.Register<GetNumber>();
}

}  // namespace grapnel
