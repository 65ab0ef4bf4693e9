// AnimationClip: curve sampling, clip time and event crossing.
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace grapnel {
namespace {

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

// How many keys a hinted sample walks forward before it searches instead.
constexpr std::uint32_t kMaxHintSteps = 4;

// The value between key `a` and the key after it, `b`, at a time between them.
float Between(const Keyframe& a, const Keyframe& b, float time) {
  if (a.step || b.time <= a.time) return a.value;
  float u = (time - a.time) / (b.time - a.time);
  return a.value + (b.value - a.value) * u;
}

// A speed far above any clip's length would otherwise loop here for a very long time.
constexpr long long kMaxLoopsPerStep = 1000;

}  // namespace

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
  // The last key at or before `time`; keys are sorted, so the next one is after it.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  return Between(*(next - 1), *next, time);
}

float AnimationCurve::Sample(float time, std::uint32_t* hint) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // From here the first key is before `time` and the last after it, so the pair sought, the last
  // key at or before `time` and the one after it, lies strictly inside the list.
  const std::uint32_t last = static_cast<std::uint32_t>(keys.size() - 1);
  std::uint32_t i = *hint;
  bool found = false;
  if (i < last && keys[i].time <= time) {
    for (std::uint32_t steps = 0; steps < kMaxHintSteps; ++steps, ++i)
      if (keys[i + 1].time > time) {
        found = true;
        break;
      }
  }
  if (!found) {
    // Playback wrapped, restarted or jumped: search as Sample(time) does.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    i = static_cast<std::uint32_t>(next - keys.begin() - 1);
  }
  *hint = i;
  return Between(keys[i], keys[i + 1], time);
}

float AnimationClip::LocalTime(double seconds) const {
  if (seconds <= 0) return 0;
  // Within the first loop fmod would return `seconds` itself; skipping it is exact and cheaper.
  if (Loops()) return static_cast<float>(seconds < length ? seconds : std::fmod(seconds, static_cast<double>(length)));
  return static_cast<float>(std::min(seconds, static_cast<double>(length)));
}

void AnimationClip::ForEachEventCrossed(double from, double to, bool include_from,
                                        const std::function<bool(const AnimationEvent&)>& fire) const {
  if (events.empty() || to < from) return;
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
  for (long long cycle = first; cycle <= last; ++cycle)
    for (const AnimationEvent& e : events)
      if (crossed(static_cast<double>(cycle) * len + e.time) && !fire(e)) return;
}

}  // namespace grapnel
