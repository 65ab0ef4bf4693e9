// Pursuer: the chaser of a survival level as the level manager and the hero drive it. Both sit
// below the enemies in the include order, so they reach it through this interface; the walking
// enemy (`enemy`) in pursuer mode is its implementation.
#pragma once

#include "platform/component.h"

namespace grapnel {

class Pursuer : public Component {
 public:
  /// Scene data fills a pursuer reference with the walking enemy's component.
  static constexpr const char* kClassName = "enemy";

  /// The opening line has ended: the waiting pursuer wakes and chases.
  virtual void StartChase() = 0;
  /// The hero's protection after a respawn has ended: the chase goes on.
  virtual void ResumeChase() = 0;
  /// The hero died: the pursuer laughs and bounces away for a while.
  virtual void ForBoss() = 0;
};

}  // namespace grapnel
