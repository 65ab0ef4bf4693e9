// The sane ranges of a scripted run's numbers (command line and input file): a run that ends, a
// frame delta that makes progress, and world points that stay finite as floats.
#pragma once

#include <string>

#include "app/parse_number.h"

namespace grapnel {

/// A closed range of accepted values, with the unit its messages name.
struct NumberRange {
  double min;
  double max;
  const char* unit;
};

/// Game time of a run, an event time in an input file and a screenshot time: an hour is far past
/// any level solution, and a run of that length still ends.
inline constexpr NumberRange kRunSecondsRange{0, 3600, "seconds"};
/// One frame: from a thousand frames a second to one frame a second.
inline constexpr NumberRange kFrameDeltaRange{0.001, 1, "seconds"};
/// Each coordinate of a world point: far beyond any level, and exact enough as a float.
inline constexpr NumberRange kWorldCoordinateRange{-100000, 100000, "world units"};
/// The monkey's rate of random input events.
inline constexpr NumberRange kMonkeyRateRange{0.1, 100, "events per second"};

/// "from 0 to 3600 seconds", for messages.
inline std::string DescribeRange(const NumberRange& range) {
  auto number = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  };
  return "from " + number(range.min) + " to " + number(range.max) + " " + range.unit;
}

/// The whole of `text` as a number inside `range`; false otherwise (and for inf, nan or no number).
inline bool ParseNumberIn(const std::string& text, const NumberRange& range, double* out) {
  double value;
  if (!ParseFiniteNumber(text, &value) || value < range.min || value > range.max) return false;
  *out = value;
  return true;
}

}  // namespace grapnel
