// The fixed number formats of the level's labels: times with two decimals and digit grouping,
// the survival countdown with two decimals, the info countdown as a whole number.
#pragma once

#include <string>

namespace grapnel {

/// Two decimals with thousands grouping, halves rounded away from zero: 1234.5 -> "1,234.50".
std::string FormatTime(float seconds);
/// Two decimals without grouping, halves rounded away from zero: 0 -> "0.00".
std::string FormatTwoDecimals(float value);
/// Rounded to a whole number, halves away from zero: 4.5 -> "5".
std::string FormatWhole(float value);

}  // namespace grapnel
