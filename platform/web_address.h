// Web addresses: the http and https schemes the game fetches from and opens in a browser.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace grapnel {

/// The length of the address's "http://" or "https://" prefix (either letter case), or 0 when it
/// starts with neither.
inline std::size_t WebSchemeLength(std::string_view url) {
  for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
    if (url.size() < scheme.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < scheme.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
    if (same) return scheme.size();
  }
  return 0;
}

}  // namespace grapnel
