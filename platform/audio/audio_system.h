// AudioSystem: mixer parameters in decibels, the clip library, the device backend, and the
// real-time playback bookkeeping of every audio source.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/clip_library.h"

namespace grapnel {

class AudioBackend;
class AudioSource;

class AudioSystem {
 public:
  /// Silent (-80 dB or less) parameters give a gain of exactly 0.
  static constexpr float kSilentDecibels = -80;

  /// Starts with the headless backend and no library.
  AudioSystem();
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// Installs a device backend (the windowed front end); playing and paused sources carry on
  /// there from where they are.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  /// Reads the sounds file now (each clip is synthesised when a device first plays it). Every
  /// playing source stops first, since the old clips go. On failure one line goes to stderr and
  /// the old library stays.
  bool LoadLibrary(const std::string& sounds_json_path, std::string* error = nullptr);
  /// The asset folder whose sounds/sounds.json is loaded on the first clip lookup when
  /// LoadLibrary was not called.
  void SetAssetDir(std::string asset_dir) { asset_dir_ = std::move(asset_dir); }
  const std::string& asset_dir() const { return asset_dir_; }
  /// Keeps synthesised clips under `folder` between runs (empty: nowhere, the default).
  void SetClipCacheDir(const std::string& folder);
  /// The named clip, loading the library on first use; null when there is none. Its samples are
  /// synthesised only when the backend plays them, so a headless run makes none.
  const AudioClip* FindClip(std::string_view name);
  /// The library, loaded on first use.
  ClipLibrary& library();

  /// Sets a named mixer parameter in decibels.
  void SetParameter(const std::string& name, float decibels);
  /// 0 dB for a parameter never set.
  float Parameter(const std::string& name) const;
  bool HasParameter(const std::string& name) const;
  /// 10^(dB/20), and 0 at kSilentDecibels or below.
  static float DecibelsToGain(float decibels);

  /// Playback moves on by real seconds: non-looping sources end when their clip has passed,
  /// paused ones hold, and gains changed by volumes or parameters reach the backend.
  void Advance(float unscaled_dt);

  // For AudioSource.
  /// A voice for the source, kept until it is released.
  int AddVoice(AudioSource& source);
  void ReleaseVoice(int voice);
  /// The source's volume times its group parameter's gain.
  float GainOf(const AudioSource& source) const;

 private:
  void EnsureLibrary();

  std::unique_ptr<AudioBackend> backend_;
  ClipLibrary library_;
  ClipCache clip_cache_;
  bool library_tried_ = false;
  std::string asset_dir_;
  std::map<std::string, float, std::less<>> parameters_;
  /// Index = voice; null for a free voice.
  std::vector<AudioSource*> voices_;
};

}  // namespace grapnel
