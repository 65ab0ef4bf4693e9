// AnimationClip's per-step shortcuts give exactly the values of the plain forms: the loop
// remainder against std::fmod, the remembered loop start against LocalTime, and the remembered
// key pair against Sample, bit for bit, over forward playback, wraps, jumps and restarts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace grapnel {
namespace {

std::uint32_t Bits(float v) {
  std::uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Lengths whose multiples are not exact in binary, and a few that are.
constexpr float kLengths[] = {1.0f, 0.1f, 1.0f / 3.0f, 0.7f, 2.5f, 0.001f, 13.37f, 1e-6f};

TEST(AnimationClip, LoopRemainderIsExactlyTheLibraryRemainder) {
  for (float length : kLengths) {
    const double len = length;
    std::vector<double> seconds;
    // Whole multiples and their neighbours, where a one-off count of loops would show.
    for (double n : {1.0, 2.0, 3.0, 7.0, 60.0, 1000.0, 123457.0, 4e6, 5e8, 6e8, 1e12})
      for (double s = n * len, k = 0; k < 3; ++k, s = std::nextafter(s, 0.0)) {
        seconds.push_back(s);
        seconds.push_back(std::nextafter(n * len, 1e300));
      }
    // Steps of a 60 Hz game.
    for (int frame = 0; frame < 2000; ++frame) seconds.push_back(len + frame / 60.0);
    for (double s : seconds) {
      if (s < len) continue;
      ASSERT_EQ(Bits(LoopRemainder(s, length)), Bits(std::fmod(s, len))) << "length " << length << " seconds " << s;
    }
  }
}

TEST(AnimationClip, RememberedLoopStartGivesTheSameClipTime) {
  for (float length : kLengths) {
    AnimationClip clip;
    clip.length = length;
    clip.loop = true;
    double loop_start = 0;
    // Forward at 60 Hz, a jump far ahead, a restart from 0 (a state entered again) and a jump
    // past where a loop start can be exact.
    std::vector<double> seconds;
    for (int frame = 0; frame < 600; ++frame) seconds.push_back(frame / 60.0 * (1.0 + length));
    seconds.push_back(1e5 * length + 0.25);
    seconds.push_back(1e5 * length + 0.5);
    seconds.push_back(0);
    seconds.push_back(1.0 / 60.0);
    seconds.push_back(2.5 * length);
    seconds.push_back(1e10 * length);
    seconds.push_back(1e10 * length + 1);
    for (double s : seconds) {
      if (s == 0) loop_start = 0;
      ASSERT_EQ(Bits(clip.LocalTime(s, &loop_start)), Bits(clip.LocalTime(s))) << "length " << length << " seconds " << s;
    }
  }
  AnimationClip once;  // not looping: held at the end
  once.length = 2;
  double loop_start = 0;
  for (double s : {0.0, 1.0, 2.0, 5.0}) EXPECT_EQ(once.LocalTime(s, &loop_start), once.LocalTime(s));
}

AnimationCurve CurveOf(std::vector<Keyframe> keys) {
  AnimationCurve curve;
  curve.keys = std::move(keys);
  return curve;
}

TEST(AnimationClip, RememberedKeyPairGivesTheSameSample) {
  const std::vector<AnimationCurve> curves = {
      CurveOf({}),
      CurveOf({{0.5f, 3}}),
      CurveOf({{0, 0}, {0.5f, 1}, {1, 0}}),
      CurveOf({{0, -0.0f}, {0.3f, 2, true}, {0.3f, 5}, {0.3f, 6}, {0.9f, -1}, {1, 4, true}}),
      CurveOf({{0.2f, 1}, {0.4f, 2}, {0.4f, 2}, {0.6f, 3}, {0.61f, 9}, {0.62f, -9}, {0.8f, 0}}),
  };
  // Forward in small and large steps, wrapping, going back, on keys, and outside the keys.
  std::vector<float> times;
  for (int loop = 0; loop < 3; ++loop)
    for (int frame = 0; frame <= 70; ++frame) times.push_back(frame / 60.0f);
  for (float t : {0.0f, 0.3f, 0.3f, 0.4f, 0.95f, 0.1f, 1.5f, -1.0f, 0.61f, 0.615f, 0.2f, 0.8f}) times.push_back(t);
  for (const AnimationCurve& curve : curves)
    for (std::uint32_t start_hint : {0u, 2u, 0xFFFFFFFFu}) {
      std::uint32_t hint = start_hint;
      for (float t : times)
        ASSERT_EQ(Bits(curve.Sample(t, &hint)), Bits(curve.Sample(t)))
            << curve.keys.size() << " keys, time " << t << ", first hint " << start_hint;
    }
}

}  // namespace
}  // namespace grapnel
