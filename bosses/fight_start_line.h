// FightStartLine: a trigger area across a boss arena's way in. The first time the hero's body
// enters it, its event runs once: a boss level binds the boss's start of the fight to it, so the
// fight begins when the hero crosses into the arena, not while he is still on the safe ledge.
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace grapnel {

class FightStartLine : public Component {
  GRAPNEL_COMPONENT(FightStartLine)
 public:
  /// Run once, when the hero's body (tag "Player") first enters the area.
  Event onCross;
  /// The event has run.
  bool Crossed = false;

  void OnTriggerEnter(Area& other) override;
};

}  // namespace grapnel
