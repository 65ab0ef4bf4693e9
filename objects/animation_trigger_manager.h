// AnimationTriggerManager: lets an animation play a sound at a chosen frame (an event of its clip
// calls PlayAudio1).
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;

class AnimationTriggerManager : public Component {
  GRAPNEL_COMPONENT(AnimationTriggerManager)
 public:
  /// The sound an animation event plays.
  Ref<AudioSource> Audio1;

  /// Plays Audio1; skipped without one. Bound to an animation event in the scene, called by no code.
  void PlayAudio1();
};

}  // namespace grapnel
