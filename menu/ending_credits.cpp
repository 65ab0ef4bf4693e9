// EndingCredits: the credits roll of the game's ending and the way back to the menu.
#include "menu/ending_credits.h"

#include <algorithm>

#include "game/scene_names.h"
#include "game/store_keys.h"
#include "level/music_undestroyer.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/store.h"
#include "platform/ui/ui_rect.h"

namespace grapnel {

namespace {

constexpr int kSeen = 1;
constexpr const char* kSkipKeys[] = {"escape", "return", "space"};

}  // namespace

void EndingCredits::Describe(ClassBuilder<EndingCredits>& d) {
  GRAPNEL_FIELDS(d, Roll, RollSpeed, RollTop, HoldSeconds, EndingMusic);
  GRAPNEL_OPERATIONS(d, ShowMenu);
}

void EndingCredits::Start() {
  engine().store().SetInt(kEndingSeenKey, kSeen);
  if (MusicUnDestroyer* keeper = scene().FindFirst<MusicUnDestroyer>())
    if (keeper->TheMusic) keeper->TheMusic->Stop();
  if (EndingMusic) EndingMusic->Play();
}

void EndingCredits::Update() {
  if (Leaving) return;
  const float dt = engine().time.unscaled_delta();
  Elapsed += dt;

  // 1. A skip goes to the menu at once.
  const Input& input = engine().input;
  bool skip = input.primary.pressed;
  for (const char* key : kSkipKeys) skip = skip || input.KeyPressed(key);
  if (skip && Elapsed >= kSkipAfterSeconds) {
    ShowMenu();
    return;
  }

  // 2. The roll rises to its top; without a roll there is nothing to wait for.
  UiRect* rect = Roll ? Roll->GetComponent<UiRect>() : nullptr;
  if (Held < 0) {
    if (rect && rect->anchored_position.y < RollTop)
      rect->anchored_position.y = std::min(RollTop, rect->anchored_position.y + RollSpeed * dt);
    else
      Held = 0;
    return;
  }

  // 3. It stays a while, then the menu.
  Held += dt;
  if (Held >= HoldSeconds) ShowMenu();
}

void EndingCredits::ShowMenu() {
  if (Leaving) return;
  Leaving = true;
  if (EndingMusic) EndingMusic->Stop();
  engine().LoadScene(kMainMenuScene);
}

}  // namespace grapnel
