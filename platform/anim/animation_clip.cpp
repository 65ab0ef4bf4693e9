// AnimationClip: curve sampling, clip time and event crossing.
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace grapnel {
namespace {

// Maps property names to enum values, samples keyed curves and reports the events a playback step
// passes. Sample clamps times outside the keys first, which leaves KeyBefore and Between a time
// that lies strictly inside a pair of keys. Both the key search and the event order rely on lists
// sorted by time.
struct PropertyName {
  std::string_view name;
  AnimatedProperty property;
};

constexpr PropertyName kPropertyNames[] = {
    {"localPosition.x", AnimatedProperty::LocalPositionX},
    {"localPosition.y", AnimatedProperty::LocalPositionY},
    {"localPosition.z", AnimatedProperty::LocalPositionZ},
    {"position.x", AnimatedProperty::PositionX},
    {"position.y", AnimatedProperty::PositionY},
    {"localScale.x", AnimatedProperty::LocalScaleX},
    {"localScale.y", AnimatedProperty::LocalScaleY},
    {"rotation.z", AnimatedProperty::RotationZ},
    {"active", AnimatedProperty::Active},
    {"color.r", AnimatedProperty::ColorR},
    {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},
    {"color.a", AnimatedProperty::ColorA},
    {"enabled", AnimatedProperty::Enabled},
};

// A speed far above any clip's length would otherwise loop here for a very long time.
constexpr long long kMaxLoopsPerStep = 1000;

}  // namespace

// Names must match exactly, case included; for an unknown one *out keeps its old value.
bool ParseAnimatedProperty(std::string_view name, AnimatedProperty* out) {
  for (const PropertyName& p : kPropertyNames)
    if (p.name == name) {
      *out = p.property;
      return true;
    }
  return false;
}

float AnimationCurve::Sample(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  return Between(KeyBefore(time), time);
}

std::uint32_t AnimationCurve::KeyBefore(float time) const {
  // Keys are sorted: the first key after `time` follows the one sought.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  // With keys at 0, 1 and 2 and time 1, the search stops at index 2 and the result is 1. A time
  // before the first key would give -1, wrapped to a huge index.
  return static_cast<std::uint32_t>(next - keys.begin() - 1);
}

void AnimationClip::ForEachEventCrossed(double from, double to, bool include_from,
                                        const std::function<bool(const AnimationEvent&)>& fire) const {
  if (events.empty() || to < from) return;
  // Leaving out the start and including the end lets back-to-back steps share a boundary without
  // firing its event twice.
  auto crossed = [&](double at) { return (at > from || (include_from && at == from)) && at <= to; };
  if (!Loops()) {
    for (const AnimationEvent& e : events)
      if (crossed(e.time) && !fire(e)) return;
    return;
  }
  const double len = length;
  long long first = std::max(0LL, static_cast<long long>(std::floor(from / len)));
  long long last = static_cast<long long>(std::floor(to / len));
  last = std::min(last, first + kMaxLoopsPerStep);
  // With length 2, an event at 0.5 and a step from 1.8 to 4.6, cycles 0 to 2 put it at 0.5, 2.5
  // and 4.5, and the last two fire.
  for (long long cycle = first; cycle <= last; ++cycle)
    for (const AnimationEvent& e : events)
      if (crossed(static_cast<double>(cycle) * len + e.time) && !fire(e)) return;
}

}  // namespace grapnel
