// LevelTrap: what the hero and his hook ask of a trap. They sit below the enemies in the include
// order, so they reach it through this interface; the trap component (`Traps`) implements it.
#pragma once

#include "platform/component.h"

namespace grapnel {

class LevelTrap : public Component {
 public:
  /// Scene data fills a trap reference with the trap component.
  static constexpr const char* kClassName = "Traps";

  /// The hook hit the gate's button: a hook gate toggles, a key gate ignores it.
  virtual void DoGate() = 0;
  /// The trap is a fan (its push follows the hero's friend).
  virtual bool IsFan() const = 0;
  /// A fan's push strength as the current friend sets it.
  virtual void SetPushPower(float power) = 0;
};

}  // namespace grapnel
