// Splitting a line into the characters that a typed text shows one at a time.
#include "game/typed_text.h"

namespace grapnel {

std::vector<std::string> TypedCharacters(const std::string& text) {
  constexpr unsigned char kContinuationMask = 0xC0;
  constexpr unsigned char kContinuationBits = 0x80;
  std::vector<std::string> out;
  for (unsigned char byte : text) {
    const bool continuation = (byte & kContinuationMask) == kContinuationBits;
    if (continuation && !out.empty())
      out.back() += static_cast<char>(byte);
    else
      out.emplace_back(1, static_cast<char>(byte));
  }
  return out;
}

}  // namespace grapnel
