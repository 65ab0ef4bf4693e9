// OpeningBoss: a boss whose fight starts when the level's opening line ends, and whose level opens
// with the camera zoomed out. The hero's dialogue and the level manager sit below the bosses in the
// include order, so they reach it through this interface; the chapter 2 boss (`Chapter2Boss`) and
// the chapter 4 dragon (`TheDragon`, whose fight the level's opening starts) implement it.
#pragma once

#include "platform/component.h"

namespace grapnel {

class OpeningBoss : public Component {
 public:
  /// Scene data fills a reference of this kind with the chapter 2 boss's component.
  static constexpr const char* kClassName = "Chapter2Boss";

  /// The opening line has ended (typed to its end or skipped): the fight starts, or restarts
  /// with a fresh pause before the next wave.
  virtual void doCycle() = 0;
};

}  // namespace grapnel
