// The fixed number formats of the level's labels.
#include "game/number_format.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace grapnel {

namespace {

constexpr int kHundredths = 100;
constexpr int kGroupDigits = 3;
constexpr int kDecimalBase = 10;

/// `value` in hundredths, rounded half away from zero (computed in double so 0.125 stays a tie).
long long Hundredths(float value) { return std::llround(static_cast<double>(value) * kHundredths); }

std::string TwoDecimals(long long hundredths, bool grouped) {
  bool negative = hundredths < 0;
  unsigned long long magnitude = static_cast<unsigned long long>(std::llabs(hundredths));
  const std::string whole = std::to_string(magnitude / kHundredths);
  const unsigned long long cents = magnitude % kHundredths;
  std::string out = negative ? "-" : "";
  // Appended digit by digit, a separator before each full group still to come.
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (grouped && i > 0 && (whole.size() - i) % kGroupDigits == 0) out += ',';
    out += whole[i];
  }
  out += '.';
  out += static_cast<char>('0' + cents / kDecimalBase);
  out += static_cast<char>('0' + cents % kDecimalBase);
  return out;
}

}  // namespace

std::string FormatTime(float seconds) { return TwoDecimals(Hundredths(seconds), true); }

std::string FormatTwoDecimals(float value) { return TwoDecimals(Hundredths(value), false); }

std::string FormatWhole(float value) {
  long long whole = std::llround(static_cast<double>(value));
  return std::to_string(whole);
}

}  // namespace grapnel
