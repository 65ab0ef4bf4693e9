// ClipLibrary: the game's sounds by name, read from a sounds file and synthesised per clip on first use.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_cache.h"
#include "platform/audio/synth.h"

namespace grapnel {

/// Reads a sounds file (JSON: {"sounds": {"name": {"layers": [...]}}}); each sound is rendered at
/// 44100 Hz the first time its samples are asked for, and kept. A layer is one tone ("frequency", "duration", optional "slideTo") or a note list
/// ("notes": "C4:1 E4+G4:0.5 -:1" in beats at "tempo"), with "wave", "volume", "envelope",
/// "start" and, for noise, "seed".
class ClipLibrary {
 public:
  /// Replaces the library with the file's sounds. On an error the library is unchanged and
  /// `error` names the file and the sound.
  bool LoadFile(const std::string& path, std::string* error);
  /// The same from JSON text; `label` names the source in errors.
  bool LoadText(const std::string& text, const std::string& label, std::string* error);

  /// Null when no clip has that name. Its length is known; its samples may not be made yet.
  /// Clips live until the library is replaced.
  const AudioClip* Find(std::string_view name) const;
  /// The clip with its samples, synthesised on the first call for that name (or read from the
  /// cache, when it has them); null when none.
  const AudioClip* Synthesized(std::string_view name);
  /// Where synthesised samples are kept between runs; none by default.
  void set_cache(ClipCache cache) { cache_ = std::move(cache); }
  std::vector<std::string> names() const;
  bool empty() const { return clips_.empty(); }
  /// Clips whose samples have been made.
  std::size_t synthesized_count() const;

 private:
  struct Entry {
    SoundDefinition definition;
    AudioClip clip;
    std::uint64_t cache_key = 0;
  };
  std::map<std::string, Entry, std::less<>> clips_;
  ClipCache cache_;
};

}  // namespace grapnel
