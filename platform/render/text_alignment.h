// TextAlignment: horizontal placement of a line of text, as scene files name it.
#pragma once

#include <cstdint>
#include <string_view>

namespace grapnel {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

/// "left", "center" or "right"; anything else reads as left.
inline TextAlignment ParseTextAlignment(std::string_view name) {
  if (name == "center") return TextAlignment::Center;
  if (name == "right") return TextAlignment::Right;
  return TextAlignment::Left;
}

}  // namespace grapnel
