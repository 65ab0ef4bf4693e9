// AnimationClip: keyed property curves and timed events that one animator state plays.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"

namespace grapnel {

/// What a curve drives on its target object.
enum class AnimatedProperty {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  PositionX, PositionY,
  LocalScaleX, LocalScaleY,
  RotationZ,
  Active,
  ColorR, ColorG, ColorB, ColorA,
  Enabled,
};

/// The property a controller names ("localPosition.x", "color.a", "active"); false when unknown.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty* out);

struct Keyframe {
  float time = 0;
  float value = 0;
  /// Holds `value` until the next key instead of interpolating toward it.
  bool step = false;
};

struct AnimationCurve {
  /// Target relative to the animator's object: "" is the object itself, "Arm/Hand" a descendant.
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  /// For `Enabled`: the class whose first component on the target is switched.
  std::string component_class;
  /// In ascending time order.
  std::vector<Keyframe> keys;

  /// Linear between keys; clamped to the first and last values outside them.
  float Sample(float time) const;
  /// The same value as Sample(time). `hint` (any value to begin with) keeps the index of the key
  /// pair last used, so playback that moves forward finds its pair without a search.
  float Sample(float time, std::uint32_t* hint) const;
  /// The index of the last key at or before `time`; needs first key time < `time` < last key time.
  std::uint32_t KeyBefore(float time) const;
  /// The value between key `i` and the next at a time between them.
  float Between(std::uint32_t i, float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string operation;
  Argument argument;
};

struct AnimationClip {
  float length = 0;
  /// Only a clip longer than 0 loops.
  bool loop = false;
  std::vector<AnimationCurve> curves;
  /// In ascending time order (listed order among equal times).
  std::vector<AnimationEvent> events;

  bool Loops() const { return loop && length > 0; }
  /// The clip time of playback `seconds` after the state began: wrapped when looping, held at the
  /// end otherwise.
  float LocalTime(double seconds) const;
  /// The same value as LocalTime(seconds). `loop_start` (0 to begin with) keeps when the loop
  /// last found began, so a step within the same loop costs a subtraction.
  float LocalTime(double seconds, double* loop_start) const;
  /// Calls `fire` for each event that playback passes going from `from` to `to` seconds after the
  /// state began (`from` excluded unless `include_from`), in order, once per loop. Stops early
  /// when `fire` returns false.
  void ForEachEventCrossed(double from, double to, bool include_from,
                           const std::function<bool(const AnimationEvent&)>& fire) const;
};

/// Below this many whole loops LoopRemainder computes the remainder itself.
constexpr double kExactLoopCount = 536870912.0;  // 2^29

/// Exactly std::fmod(seconds, length) for 0 < `length` <= `seconds`, without the library's
/// remainder loop, which costs more than the rest of an animator's step. The whole loops are
/// counted by a division that may be one off; the product and the differences below are exact
/// (a float length times a count under 2^29 fits a double, and each difference is within a
/// factor of two of its operands), and the final step puts the count right.
inline double LoopRemainder(double seconds, float length) {
  const double len = length;
  const double quotient = seconds / len;
  if (!(quotient < kExactLoopCount)) return std::fmod(seconds, len);
  // Truncation is the floor here, as the quotient is positive, and cheaper than std::floor.
  const double loops = static_cast<double>(static_cast<std::int64_t>(quotient));
  double rest = seconds - loops * len;
  if (rest < 0) rest += len;
  else if (rest >= len) rest -= len;
  return rest;
}

inline float AnimationClip::LocalTime(double seconds, double* loop_start) const {
  if (seconds <= 0 || !Loops() || seconds < length) return LocalTime(seconds);
  // The loop's start is a whole number of lengths, exact as LoopRemainder says; when `seconds`
  // lies within that loop the difference is the remainder itself, exactly.
  const double len = length;
  const double rest = seconds - *loop_start;
  if (rest >= 0 && rest < len) return static_cast<float>(rest);
  const double found = LoopRemainder(seconds, length);
  // Past the exact range the start would not be exact: leave it where no time lies within.
  *loop_start = seconds / len < kExactLoopCount ? seconds - found : std::numeric_limits<double>::infinity();
  return static_cast<float>(found);
}

// Sampled for every curve of every animator on every step, so kept where the animator inlines it.
inline float AnimationCurve::Between(std::uint32_t i, float time) const {
  const Keyframe& a = keys[i];
  const Keyframe& b = keys[i + 1];
  if (a.step || b.time <= a.time) return a.value;
  float u = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * u;
}

inline float AnimationClip::LocalTime(double seconds) const {
  if (seconds <= 0) return 0;
  // Within the first loop the remainder is `seconds` itself.
  if (Loops()) return static_cast<float>(seconds < length ? seconds : LoopRemainder(seconds, length));
  return static_cast<float>(std::min(seconds, static_cast<double>(length)));
}

inline float AnimationCurve::Sample(float time, std::uint32_t* hint) const {
  const std::size_t n = keys.size();
  const Keyframe* k = keys.data();
  std::uint32_t i = *hint;
  // Within a loop time only moves forward, so the pair is mostly the one found last. Inside it,
  // and after the first key, `time` is also before the last key: no clamping applies.
  if (i + std::size_t{1} < n && k[i].time <= time && time < k[i + 1].time && k[0].time < time)
    return Between(i, time);
  if (n == 0) return 0;
  if (time <= k[0].time) return k[0].value;
  if (time >= k[n - 1].time) return k[n - 1].value;
  // The last key lies after `time`, so a key after the hint's next one exists.
  if (i < n - 1 && k[i].time <= time && k[i + 2].time > time) {
    *hint = i + 1;
    return Between(i + 1, time);
  }
  *hint = KeyBefore(time);
  return Between(*hint, time);
}

}  // namespace grapnel
