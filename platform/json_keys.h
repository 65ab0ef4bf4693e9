// Data files name only keys their reader knows, so a misspelt key is refused instead of quietly
// meaning the default.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace grapnel {

/// The first key of the JSON object `j`, in its order, that is not in `allowed`; nothing when
/// every key is known.
inline std::optional<std::string> FirstUnknownKey(const nlohmann::json& j, std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : allowed) known = known || it.key() == k;
    if (!known) return it.key();
  }
  return std::nullopt;
}

}  // namespace grapnel
