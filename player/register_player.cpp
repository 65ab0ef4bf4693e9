// Registers the hero's component classes with the scene loader.
#include "player/register_player.h"

#include "platform/class_info.h"
#include "player/animal_talker.h"
#include "player/hook.h"
#include "player/player.h"

namespace grapnel {

void RegisterPlayerClasses(ClassRegistry& registry) {
  registry.Register<Player>();
  registry.Register<Hook>();
  registry.Register<AnimalTalker>();
}

}  // namespace grapnel
