// Registration of the menu module's component classes with the scene loader.
#include "menu/register_menu.h"

#include "menu/activator.h"
#include "menu/empty_list_hint.h"
#include "menu/ending_credits.h"
#include "menu/lock_marks.h"
#include "menu/main_menu.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterMenuClasses(ClassRegistry& registry) {
  registry.Register<MainMenu>();
  registry.Register<Activator>();
  registry.Register<LockMarks>();
  registry.Register<EmptyListHint>();
  registry.Register<EndingCredits>();
}

}  // namespace grapnel
