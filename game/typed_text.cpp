// Typed text: splitting a line into characters and typing it into a label.
#include "game/typed_text.h"

#include "platform/audio/audio_source.h"
#include "platform/render/text_label.h"

namespace grapnel {

namespace {

/// Where the UTF-8 character that starts at `start` ends: past its continuation bytes.
std::size_t CharacterEnd(const std::string& text, std::size_t start) {
  constexpr unsigned char kContinuationMask = 0xC0;
  constexpr unsigned char kContinuationBits = 0x80;
  std::size_t end = start + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & kContinuationMask) == kContinuationBits) ++end;
  return end;
}

}  // namespace

std::vector<std::string> TypedCharacters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t start = 0, end; start < text.size(); start = end) {
    end = CharacterEnd(text, start);
    out.push_back(text.substr(start, end - start));
  }
  return out;
}

Sequence TypeLine(Ref<TextLabel> label, Ref<AudioSource> sound, std::string line, double seconds_per_character) {
  // Read in place, not through TypedCharacters: a line typed at every attack of a fight builds no
  // list of its characters.
  for (std::size_t start = 0, end; start < line.size(); start = end) {
    end = CharacterEnd(line, start);
    if (sound && !sound->IsPlaying()) sound->Play();
    if (label) label->text.append(line, start, end - start);
    co_await WaitUnscaledSeconds(seconds_per_character);
  }
}

void ClearLine(const Ref<TextLabel>& label) {
  if (label) label->text.clear();
}

}  // namespace grapnel
