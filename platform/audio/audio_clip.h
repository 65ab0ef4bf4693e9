// AudioClip: a named sound as mono float samples, with its length known without a device.
#pragma once

#include <string>
#include <vector>

namespace grapnel {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  int sample_rate = kSampleRate;
  /// Mono, within -1..1.
  std::vector<float> samples;

  /// Seconds.
  double length() const { return sample_rate > 0 ? static_cast<double>(samples.size()) / sample_rate : 0; }
};

}  // namespace grapnel
