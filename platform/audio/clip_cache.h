// ClipCache: synthesised clips kept on disk between runs, keyed by the content of their definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace grapnel {

/// The folder for the game's caches: $XDG_CACHE_HOME/grapnel, or ~/.cache/grapnel when
/// XDG_CACHE_HOME is unset or not an absolute path.
std::string DefaultCacheDir();

/// The cache key of a sound: its definition's text, the sample rate and the synthesiser's version,
/// so a changed sound or synthesiser never finds old samples.
std::uint64_t ClipKey(std::string_view definition, int sample_rate);

/// Files of samples under FOLDER/sounds/, one per key, named by the key alone. A file that is
/// damaged (wrong size, header or checksum) is ignored, and replaced when the clip is stored again.
class ClipCache {
 public:
  /// An empty folder caches nothing.
  explicit ClipCache(std::string folder = {}) : folder_(std::move(folder)) {}
  bool enabled() const { return !folder_.empty(); }

  /// The `frame_count` samples kept for `key`; false when there are none intact.
  bool Load(std::uint64_t key, std::size_t frame_count, std::vector<float>* samples) const;
  /// Keeps the samples for `key`, written whole or not at all; failures are ignored (the cache only
  /// saves time).
  void Store(std::uint64_t key, const std::vector<float>& samples) const;
  /// The file for `key`.
  std::string PathFor(std::uint64_t key) const;

 private:
  std::string folder_;
};

}  // namespace grapnel
