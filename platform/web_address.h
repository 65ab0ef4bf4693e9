// Web addresses: the http and https schemes the game fetches from and opens in a browser.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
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

/// The address as it may be handed to another program, parsed and written back by libcurl's URL
/// API: the scheme in lower case, the host as it is, and the user, password, path, query and
/// fragment decoded and URL-encoded again, so that beyond letters, digits, "-._~" and "%" escapes
/// only the separators ":/?#[]@=+" remain. Empty when the address is refused: a scheme other than
/// http or https, no host, a host that would need encoding (non-ASCII, stray characters, an IPv6
/// zone), spaces, control characters or NUL bytes, an encoded "/" in the path or fragment, or a
/// query of several "&"-joined pieces (their "&" cannot be encoded without changing the address).
std::string SafeWebAddress(std::string_view url);

}  // namespace grapnel
