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
  for (const std::string& c : TypedCharacters(line)) {
    if (sound && !sound->IsPlaying()) sound->Play();
    if (label) label->text += c;
    co_await WaitUnscaledSeconds(seconds_per_character);
  }
}

}  // namespace grapnel
