// Colours written as hexadecimal digits, as scene and picture files give them.
#pragma once

#include <string_view>

#include "platform/math.h"

namespace grapnel {

/// The colour of "RGB", "RRGGBB" or "RRGGBBAA" (no '#'; either letter case); alpha is 1 unless
/// given. False, leaving `out` alone, for any other length or a non-hex digit.
bool ParseHexColor(std::string_view digits, Color* out);

}  // namespace grapnel
