// AnimationClip: keyed property curves and timed events that one animator state plays.
#pragma once

#include <cstdint>
#include <functional>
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
  /// pair last used, so playback that moves forward finds its pair in a step instead of a search.
  float Sample(float time, std::uint32_t* hint) const;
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
  /// Calls `fire` for each event that playback passes going from `from` to `to` seconds after the
  /// state began (`from` excluded unless `include_from`), in order, once per loop. Stops early
  /// when `fire` returns false.
  void ForEachEventCrossed(double from, double to, bool include_from,
                           const std::function<bool(const AnimationEvent&)>& fire) const;
};

}  // namespace grapnel
