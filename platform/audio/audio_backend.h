// AudioBackend: the seam between the audio data layer and a sound device, and the headless one.
#pragma once

namespace grapnel {

struct AudioClip;

/// What the audio system asks of a device. A voice is a small non-negative number owned by one
/// audio source; each call concerns that voice only. All calls come from the game's thread.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts `clip` on `voice` `start_seconds` into it, replacing what the voice played. The clip
  /// stays valid while it plays: a library is only replaced after every voice is stopped.
  virtual void Play(int voice, const AudioClip& clip, bool loop, float gain, float start_seconds) = 0;
  virtual void Stop(int voice) = 0;
  /// Holds the voice where it is; Resume continues from there.
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  /// Linear gain: the source's volume times its mixer parameter's gain.
  virtual void SetGain(int voice, float gain) = 0;
  /// Whether Play needs the clip's samples; a backend that plays nothing lets them go unmade.
  virtual bool needs_samples() const { return true; }
};

/// Plays nothing: headless runs and tests keep the bookkeeping without a device.
class HeadlessAudioBackend final : public AudioBackend {
 public:
  void Play(int, const AudioClip&, bool, float, float) override {}
  void Stop(int) override {}
  void Pause(int) override {}
  void Resume(int) override {}
  void SetGain(int, float) override {}
  bool needs_samples() const override { return false; }
};

}  // namespace grapnel
