// ClipLibrary: the game's sounds by name, synthesised from a sounds file when it is loaded.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace grapnel {

/// Reads a sounds file (JSON: {"sounds": {"name": {"layers": [...]}}}) and renders every sound at
/// 44100 Hz. A layer is one tone ("frequency", "duration", optional "slideTo") or a note list
/// ("notes": "C4:1 E4+G4:0.5 -:1" in beats at "tempo"), with "wave", "volume", "envelope",
/// "start" and, for noise, "seed".
class ClipLibrary {
 public:
  /// Replaces the library with the file's sounds. On an error the library is unchanged and
  /// `error` names the file and the sound.
  bool LoadFile(const std::string& path, std::string* error);
  /// The same from JSON text; `label` names the source in errors.
  bool LoadText(const std::string& text, const std::string& label, std::string* error);

  /// Null when no clip has that name. Clips live until the library is replaced.
  const AudioClip* Find(std::string_view name) const;
  std::vector<std::string> names() const;
  bool empty() const { return clips_.empty(); }

 private:
  std::map<std::string, AudioClip, std::less<>> clips_;
};

}  // namespace grapnel
