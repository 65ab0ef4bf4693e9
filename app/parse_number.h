// Reading a number from command-line and input-script text.
#pragma once

#include <cmath>
#include <string>

namespace grapnel {

/// The whole of `text` as a finite number; false for trailing characters, inf, nan or no number.
inline bool ParseFiniteNumber(const std::string& text, double* out) {
  try {
    std::size_t used = 0;
    *out = std::stod(text, &used);
    return used == text.size() && std::isfinite(*out);
  } catch (...) {
    return false;
  }
}

}  // namespace grapnel
