// AnimationTriggerManager: the sound an animation event plays.
#include "objects/animation_trigger_manager.h"

#include "platform/audio/audio_source.h"

namespace grapnel {

void AnimationTriggerManager::Describe(ClassBuilder<AnimationTriggerManager>& d) {
  GRAPNEL_FIELDS(d, Audio1);
  GRAPNEL_OPERATIONS(d, PlayAudio1);
}

void AnimationTriggerManager::PlayAudio1() {
  if (Audio1) Audio1->Play();
}

}  // namespace grapnel
