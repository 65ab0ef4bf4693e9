// Hexadecimal colour digits to a Color.
#include "platform/hex_color.h"

namespace grapnel {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseHexColor(std::string_view hex, Color* out) {
  if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
  float v[4] = {1, 1, 1, 1};
  if (hex.size() == 3) {
    // One digit per channel stands for that digit twice ("f" is "ff").
    for (std::size_t i = 0; i < 3; ++i) {
      int d = HexDigit(hex[i]);
      if (d < 0) return false;
      v[i] = static_cast<float>(d * 17) / 255.0f;
    }
  } else {
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
      if (hi < 0 || lo < 0) return false;
      v[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
  }
  *out = {v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace grapnel
