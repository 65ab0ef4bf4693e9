// MusicUnDestroyer: the music keeper of the first scene. Its audio source lives through every scene
// load, the menu and the levels switch its clip, and it opens the main menu a second after start.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class AudioSource;

class MusicUnDestroyer : public Component {
  GRAPNEL_COMPONENT(MusicUnDestroyer)
 public:
  static constexpr float kMenuDelay = 1;
  /// Indices into `Musics`.
  static constexpr int kMenuClip = 0;
  static constexpr int kFifthLevelClip = 1;
  static constexpr int kLevelClip = 2;

  /// The music player; the level manager takes it as its level music.
  Ref<AudioSource> TheMusic;
  /// Clip names: 0 = menu, 1 = a chapter's fifth level, 2 = every other level.
  std::vector<std::string> Musics;

 private:
  /// The opening of the menu has been scheduled.
  bool OnceLoad = false;

 public:
  /// Keeps its own object across scene loads.
  void Awake() override;
  /// Opens the menu a second later, once.
  void Start() override;
  /// H hides the pointer, G shows it again; the choice holds across scenes.
  void Update() override;

  /// Timed call: loads "MainMenu".
  void CallOnceLoad();
  /// Plays clip `which` of `Musics` from its beginning, also when it is the clip already playing.
  /// An index outside `Musics` changes nothing.
  void ChangeMusic(int which);

  bool menu_scheduled() const { return OnceLoad; }
};

}  // namespace grapnel
