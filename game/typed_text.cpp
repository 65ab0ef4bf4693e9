// Typed text: splitting a line into characters and typing it into a label.
#include "game/typed_text.h"

#include "platform/audio/audio_source.h"
#include "platform/render/text_label.h"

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

Sequence TypeLine(Ref<TextLabel> label, Ref<AudioSource> sound, std::string line, double seconds_per_character) {
  // The characters as TypedCharacters splits them, read in place: a line typed at every attack of
  // a fight builds no list of them.
  constexpr unsigned char kContinuationMask = 0xC0;
  constexpr unsigned char kContinuationBits = 0x80;
  for (std::size_t start = 0; start < line.size();) {
    std::size_t end = start + 1;
    while (end < line.size() && (static_cast<unsigned char>(line[end]) & kContinuationMask) == kContinuationBits) ++end;
    if (sound && !sound->IsPlaying()) sound->Play();
    if (label) label->text.append(line, start, end - start);
    start = end;
    co_await WaitUnscaledSeconds(seconds_per_character);
  }
}

void ClearLine(const Ref<TextLabel>& label) {
  if (label) label->text.clear();
}

}  // namespace grapnel
