// SdlAudioBackend: the audio system's voices played through SDL2_mixer channels.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace grapnel {

/// Opens the sound device at 44100 Hz (stereo, float or 16-bit as the device takes) and plays each
/// voice on a mixer channel of the same number. Clips are mono float; they are converted to the
/// device's format when they start. Gains reach the channel volume.
class SdlAudioBackend final : public AudioBackend {
 public:
  /// Null when no sound device can be opened (headless machines): the game then runs silently.
  static std::unique_ptr<SdlAudioBackend> Open();
  ~SdlAudioBackend() override;

  void Play(int voice, const AudioClip& clip, bool loop, float gain, float start_seconds) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetGain(int voice, float gain) override;
  bool needs_samples() const override { return true; }

 private:
  SdlAudioBackend() = default;
  struct Voice;
  void EnsureVoices(int count);

  int frequency_ = 0;
  int channels_ = 0;
  bool float_samples_ = true;
  std::vector<std::unique_ptr<Voice>> voices_;
};

/// Mono float samples (from `start`, rotated so a loop goes on through the beginning when `rotate`)
/// to interleaved device samples: `channels` copies of each, as float or as signed 16-bit.
std::vector<unsigned char> ConvertSamples(const std::vector<float>& mono, std::size_t start, bool rotate, int channels,
                                          bool as_float);

}  // namespace grapnel
