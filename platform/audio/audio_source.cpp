// AudioSource: playback state of one clip, kept in step with the backend through the audio system.
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {

// Keeps a source's own clock and flags and mirrors their changes to a device voice. Play claims
// the voice on first use and the source holds it until destruction, so stopping and replaying
// reuse one number. The audio system drives Advance and RefreshGain; the position is the sum of
// elapsed seconds, not something read back from the device.
void AudioSource::Describe(ClassBuilder<AudioSource>& d) {
  d.Field("clip", &AudioSource::clip_name)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnAwake", &AudioSource::play_on_awake)
      .Field("group", &AudioSource::group);
  GRAPNEL_OPERATIONS(d, Play, Stop, Pause, UnPause, SetClip);
}

AudioSource::~AudioSource() {
  if (voice_ < 0) return;
  AudioSystem& a = engine().audio();
  if (playing_) a.backend().Stop(voice_);
  // The audio system's voice table holds a raw pointer to this source, which would dangle without
  // this.
  a.ReleaseVoice(voice_);
}

AudioSystem& AudioSource::audio() const { return engine().audio(); }

void AudioSource::OnEnable() {
  if (play_on_awake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Play() {
  AudioSystem& a = audio();
  const AudioClip* clip = a.FindClip(clip_name);
  if (!clip) {
    Stop();
    return;
  }
  if (voice_ < 0) voice_ = a.AddVoice(*this);
  playing_ = true;
  paused_ = false;
  // A copy, so changing `loop` during playback waits for the next Play.
  playing_loop_ = loop;
  position_ = 0;
  length_ = clip->length();
  a.backend().Play(voice_, *clip, playing_loop_, sent_gain_ = a.GainOf(*this), 0);
}

void AudioSource::StartOnBackend() {
  AudioSystem& a = audio();
  const AudioClip* clip = a.FindClip(clip_name);
  if (!clip) return;
  a.backend().Play(voice_, *clip, playing_loop_, sent_gain_ = a.GainOf(*this), static_cast<float>(position_));
  // A paused source is started and then held at once, so that a later Resume has a voice to
  // continue.
  if (paused_) a.backend().Pause(voice_);
}

void AudioSource::Stop() {
  if (!playing_) return;
  playing_ = false;
  paused_ = false;
  position_ = 0;
  audio().backend().Stop(voice_);
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  audio().backend().Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  audio().backend().Resume(voice_);
}

void AudioSource::SetClip(const std::string& name) {
  Stop();
  clip_name = name;
}

void AudioSource::Advance(double seconds) {
  if (!playing_ || paused_) return;
  position_ += seconds;
  if (position_ < length_) return;
  // The remainder keeps the overshoot: a 2 s loop that reaches 2.2 s goes on from 0.2. A
  // zero-length loop ends below instead, as fmod by 0 gives NaN.
  if (playing_loop_ && length_ > 0) {
    position_ = std::fmod(position_, length_);
    return;
  }
  playing_ = false;
  position_ = 0;
  audio().backend().Stop(voice_);
}

void AudioSource::RefreshGain() {
  if (!playing_) return;
  float gain = audio().GainOf(*this);
  if (gain == sent_gain_) return;
  sent_gain_ = gain;
  audio().backend().SetGain(voice_, gain);
}

}  // namespace grapnel
