// SpikeBoss: a boss that the hook hurts through spikes made for it. The spikes sit below the
// bosses in the include order, so they reach the boss through this interface; the chapter 3 boss
// (`Chapter3BossMan`) implements it.
#pragma once

#include "platform/component.h"

namespace grapnel {

class SpikeBoss : public Component {
 public:
  /// Scene data fills a reference of this kind with the chapter 3 boss's component.
  static constexpr const char* kClassName = "Chapter3BossMan";

  /// One point of health off (the boss's own rules for colour and death apply).
  virtual void GetDamaged() = 0;
};

}  // namespace grapnel
