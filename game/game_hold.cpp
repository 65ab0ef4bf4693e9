// Holding the game still behind a screen and letting it run again.
#include "game/game_hold.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace grapnel {

void HoldGame(Engine& engine, const Ref<SceneObject>& screen) {
  SetActiveIfPresent(screen, true);
  engine.time.set_scale(kHeldTimeScale);
}

void ResumeGame(Engine& engine, const Ref<SceneObject>& screen) {
  SetActiveIfPresent(screen, false);
  engine.time.set_scale(kPlayTimeScale);
}

}  // namespace grapnel
