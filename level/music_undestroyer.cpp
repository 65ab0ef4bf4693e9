// MusicUnDestroyer: kept across loads, opens the menu, switches the music clip, pointer keys.
#include "level/music_undestroyer.h"

#include "game/scene_names.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {

namespace {

constexpr const char* kHidePointerKey = "h";
constexpr const char* kShowPointerKey = "g";

}  // namespace

void MusicUnDestroyer::Describe(ClassBuilder<MusicUnDestroyer>& d) {
  GRAPNEL_FIELDS(d, TheMusic, Musics);
  GRAPNEL_OPERATIONS(d, CallOnceLoad, ChangeMusic);
}

void MusicUnDestroyer::Awake() { scene().Keep(&object()); }

void MusicUnDestroyer::Start() {
  // A repeated Start stops here, so the menu load is scheduled once.
  if (OnceLoad) return;
  OnceLoad = true;
  // Invoke takes the method by name, so a renamed CallOnceLoad needs this string changed.
  Invoke("CallOnceLoad", kMenuDelay);
}

void MusicUnDestroyer::Update() {
  if (engine().input.KeyPressed(kHidePointerKey)) engine().app.pointer_visible = false;
  // Tested last, so pressing both keys in one frame leaves the pointer visible.
  if (engine().input.KeyPressed(kShowPointerKey)) engine().app.pointer_visible = true;
}

void MusicUnDestroyer::CallOnceLoad() { engine().LoadScene(kMainMenuScene); }

void MusicUnDestroyer::ChangeMusic(int which) {
  // With three clips, 0 to 2 pass; -1 stops here, before the cast to size_t would make it a huge
  // index.
  if (!TheMusic || which < 0 || which >= static_cast<int>(Musics.size())) return;
  TheMusic->SetClip(Musics[static_cast<std::size_t>(which)]);
  TheMusic->Play();
}

}  // namespace grapnel
