// Registers the audio module's component classes.
#include "platform/audio/register_audio.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterAudioClasses(ClassRegistry& registry) {
  registry.Register<AudioSource>();
  registry.Register<AudioMixer>();
}

}  // namespace grapnel
