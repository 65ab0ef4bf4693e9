// AudioMixer: parameter defaults from the scene, and reads and writes through the audio system.
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {
namespace {

// Checks a component's decibel defaults and copies them into the engine's audio system, where the
// values live. ValidateParameters is both the check registered for the "parameters" field and the
// gate Awake passes before it parses the text again and applies it. SetFloat and GetFloat go
// straight to the audio system, so they work without Awake having applied anything.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

void AudioMixer::Describe(ClassBuilder<AudioMixer>& d) {
  d.JsonField("parameters", &AudioMixer::parameters, &AudioMixer::ValidateParameters);
}

bool AudioMixer::ValidateParameters(const std::string& text, std::string* error) {
  if (IsBlank(text)) return true;
  // Malformed text yields a discarded value instead of an exception; that fails the object test
  // below, so syntax errors and wrong types share one message.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    if (error) *error = "mixer parameters are an object of decibel values, like {\"Volume\": 0}";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!it->is_number()) {
      if (error) *error = "mixer parameter \"" + it.key() + "\" must be a number of decibels";
      return false;
    }
  return true;
}

void AudioMixer::SetFloat(const std::string& name, float decibels) { engine().audio().SetParameter(name, decibels); }

float AudioMixer::GetFloat(const std::string& name) const { return engine().audio().Parameter(name); }

void AudioMixer::Awake() {
  if (IsBlank(parameters)) return;
  std::string error;
  if (!ValidateParameters(parameters, &error)) {
    std::fprintf(stderr, "AudioMixer on %s: parameters ignored: %s\n", object().Path().c_str(), error.c_str());
    return;
  }
  AudioSystem& audio = engine().audio();
  nlohmann::json doc = nlohmann::json::parse(parameters);
  // Values already set win: with "Music" at -10, a default of -3 here leaves it at -10.
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (!audio.HasParameter(it.key())) audio.SetParameter(it.key(), it->get<float>());
}

}  // namespace grapnel
