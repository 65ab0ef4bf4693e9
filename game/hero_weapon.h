// HeroWeapon: a killing area that the hero's ability arms, so that each of its kills rewards him.
// The hero sits below the enemies in the include order and reaches it through this interface;
// the damage trigger (`DamageTrigger`) is its implementation.
#pragma once

#include "platform/component.h"

namespace grapnel {

class HeroWeapon : public Component {
 public:
  /// From now on every kill also calls the hero's reward (`touchedEnemyAbillty4`).
  virtual void ArmForHero() = 0;
};

}  // namespace grapnel
