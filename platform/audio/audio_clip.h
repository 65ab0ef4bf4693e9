// AudioClip: a named sound as mono float samples, with its length known before its samples are made.
#pragma once

#include <string>
#include <vector>

namespace grapnel {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  int sample_rate = kSampleRate;
  /// Sample frames the sound lasts, known from its definition alone.
  std::size_t frame_count = 0;
  /// Mono, within -1..1; empty until synthesised (a headless run never needs them).
  std::vector<float> samples;

  /// Seconds: the samples' length once made, else the definition's.
  double length() const {
    std::size_t frames = samples.empty() ? frame_count : samples.size();
    return sample_rate > 0 ? static_cast<double>(frames) / sample_rate : 0;
  }
};

}  // namespace grapnel
