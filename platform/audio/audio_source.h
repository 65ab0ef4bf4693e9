// AudioSource: plays one clip from the library, scaled by its volume and a mixer parameter.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

class AudioSystem;

/// Playback runs in real time, whatever the time scale. Deactivating the object stops it.
class AudioSource : public Component {
  GRAPNEL_COMPONENT(AudioSource)
 public:
  ~AudioSource() override;

  /// The clip's name in the library.
  std::string clip_name;
  /// Read when playback starts.
  bool loop = false;
  /// 0..1.
  float volume = 1;
  /// Plays each time the object becomes active.
  bool play_on_awake = false;
  /// The mixer parameter that scales this source ("Volume" for sounds, "Music" for music); empty
  /// for none.
  std::string group = "Volume";

  /// Plays the clip from its beginning (also when already playing); nothing when no clip has the
  /// name.
  void Play();
  void Stop();
  /// Holds playback where it is; not playing until UnPause.
  void Pause();
  void UnPause();
  /// Playing and not paused.
  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return playing_ && paused_; }
  /// Changes the clip; a playing source stops.
  void SetClip(const std::string& name);
  const std::string& clip() const { return clip_name; }
  /// Seconds into the clip.
  double time() const { return position_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  AudioSystem& audio() const;
  /// Called by the audio system once per frame with real seconds.
  void Advance(double seconds);
  /// Pushes the gain to the backend when it changed.
  void RefreshGain();
  /// Starts this source's current playback on the backend (after Play, or on a new backend).
  void StartOnBackend();

  int voice_ = -1;
  bool playing_ = false;
  bool paused_ = false;
  bool playing_loop_ = false;
  double position_ = 0;
  double length_ = 0;
  float sent_gain_ = 0;
};

}  // namespace grapnel
