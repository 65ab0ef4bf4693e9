// Seedable uniform random numbers; one seed reproduces a whole run.
#pragma once

#include <cstdint>

namespace grapnel {

/// A small, fast generator (xoshiro128**) with results identical on every platform, unlike the
/// standard library's distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();
  /// An integer in [a, b); returns a when b <= a.
  int Range(int a, int b);
  /// A float in [a, b]; either end may come out.
  float Range(float a, float b);

 private:
  std::uint32_t s_[4];
};

}  // namespace grapnel
