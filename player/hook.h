// Hook: the hook head. Sticks to what it touches, rides moving platforms, presses gate buttons.
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;
class Player;

class Hook : public Component {
  GRAPNEL_COMPONENT(Hook)
 public:
  /// The object that rides a moving platform it sticks to (the hero's Hook object); the next
  /// throw detaches it.
  Ref<SceneObject> Parent;
  /// The level's hero.
  Ref<Player> play;
  /// Optional, an addition to the hook's own fields: played when the flying hook sticks to a body.
  Ref<AudioSource> StickSound;

  void OnTriggerEnter(Area& other) override;
  /// Sticks while flying to any body not tagged "Player" and not an inserted gate portal, and
  /// rides it when it is a moving platform.
  void OnTriggerStay(Area& other) override;
};

}  // namespace grapnel
