// Splitting a line into the characters that a typed text shows one at a time.
#pragma once

#include <string>
#include <vector>

namespace grapnel {

/// The characters of a UTF-8 text in order, each with all of its bytes.
std::vector<std::string> TypedCharacters(const std::string& text);

}  // namespace grapnel
