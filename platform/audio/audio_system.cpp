// AudioSystem: mixer parameters, the lazily loaded clip library and per-frame playback.
#include "platform/audio/audio_system.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"

namespace grapnel {
namespace {
// Connects audio sources to a replaceable device and a replaceable clip library, and holds the
// decibel parameters that scale them. A source looks its clip up here, which may load the library,
// then takes a voice: an index into a table of raw source pointers. Each Advance walks that table
// to update gains and positions. Replacing the device or the library walks it too, since playing
// voices depend on both.
constexpr float kDecibelsPerGainDecade = 20;
constexpr const char* kSoundsFile = "/sounds/sounds.json";
}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<HeadlessAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<HeadlessAudioBackend>();
  for (AudioSource* s : voices_)
    if (s && s->playing_) backend_->Stop(s->voice_);
  backend_ = std::move(backend);
  // Runs after the swap because StartOnBackend looks the clip up again, and FindClip asks the new
  // backend whether samples are needed.
  for (AudioSource* s : voices_)
    if (s && s->playing_) s->StartOnBackend();
}

bool AudioSystem::LoadLibrary(const std::string& sounds_json_path, std::string* error) {
  // Set before the outcome is known, so a failed load is not retried on each clip lookup.
  library_tried_ = true;
  ClipLibrary fresh;
  // The move below replaces library_ along with its cache, so the new one must carry the setting.
  fresh.set_cache(clip_cache_);
  std::string problem;
  if (!fresh.LoadFile(sounds_json_path, &problem)) {
    std::fprintf(stderr, "audio: sounds not loaded: %s\n", problem.c_str());
    if (error) *error = problem;
    return false;
  }
  // The old clips go, so nothing may still play them.
  for (AudioSource* s : voices_)
    if (s) s->Stop();
  library_ = std::move(fresh);
  return true;
}

void AudioSystem::SetClipCacheDir(const std::string& folder) {
  clip_cache_ = ClipCache(folder);
  library_.set_cache(clip_cache_);
}

void AudioSystem::EnsureLibrary() {
  if (library_tried_ || asset_dir_.empty()) return;
  LoadLibrary(asset_dir_ + kSoundsFile);
}

const AudioClip* AudioSystem::FindClip(std::string_view name) {
  EnsureLibrary();
  return backend_->needs_samples() ? library_.Synthesized(name) : library_.Find(name);
}

ClipLibrary& AudioSystem::library() {
  EnsureLibrary();
  return library_;
}

void AudioSystem::SetParameter(const std::string& name, float decibels) { parameters_[name] = decibels; }

float AudioSystem::Parameter(const std::string& name) const {
  auto it = parameters_.find(name);
  return it == parameters_.end() ? 0 : it->second;
}

bool AudioSystem::HasParameter(const std::string& name) const { return parameters_.count(name) > 0; }

float AudioSystem::DecibelsToGain(float decibels) {
  if (decibels <= kSilentDecibels) return 0;
  // For example, -20 dB gives 0.1 and 0 dB gives 1.
  return std::pow(10.0f, decibels / kDecibelsPerGainDecade);
}

// Volume is clamped to 0..1 first: volume 0.5 in a group at -20 dB gives 0.05.
float AudioSystem::GainOf(const AudioSource& source) const {
  float volume = source.volume < 0 ? 0 : source.volume > 1 ? 1 : source.volume;
  if (source.group.empty()) return volume;
  return volume * DecibelsToGain(Parameter(source.group));
}

void AudioSystem::Advance(float unscaled_dt) {
  for (AudioSource* s : voices_)
    if (s) {
      s->RefreshGain();
      s->Advance(unscaled_dt);
    }
}

int AudioSystem::AddVoice(AudioSource& source) {
  // Reuses the lowest released slot; voices in use keep their index because the table never
  // shrinks.
  for (std::size_t i = 0; i < voices_.size(); ++i)
    if (!voices_[i]) {
      voices_[i] = &source;
      return static_cast<int>(i);
    }
  voices_.push_back(&source);
  return static_cast<int>(voices_.size() - 1);
}

void AudioSystem::ReleaseVoice(int voice) {
  if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice] = nullptr;
}

}  // namespace grapnel
