// Holding the game still behind a screen and letting it run again. The pause screen and the
// ability-refill panel hold it (time scale 0: scaled waits, timed calls, timers and physics stand
// still); every operation that closes such a screen, restarts or leaves a level resumes it first.
#pragma once

#include "platform/ref.h"

namespace grapnel {

class Engine;
class SceneObject;

/// The time scale while a screen holds the game, and in play.
inline constexpr float kHeldTimeScale = 0;
inline constexpr float kPlayTimeScale = 1;

/// Shows `screen` (when the level has it) and holds the game: time scale 0.
void HoldGame(Engine& engine, const Ref<SceneObject>& screen);
/// Hides `screen` (when given and present) and lets the game run: time scale 1.
void ResumeGame(Engine& engine, const Ref<SceneObject>& screen = {});

}  // namespace grapnel
