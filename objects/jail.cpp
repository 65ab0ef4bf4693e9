// Jail: the key contact and the three-second unlock.
#include "objects/jail.h"

#include "level/manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "game/contact_names.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// Scaled seconds between the lock, the first bar, the second bar and the opening.
constexpr double kUnlockStepSeconds = 1.0;

}  // namespace

void Jail::Describe(ClassBuilder<Jail>& d) {
  GRAPNEL_FIELDS(d, once, fince, fince2, locker, holder, animal, UnlockSound);
  GRAPNEL_SEQUENCES(d, unlockingSystem);
}

void Jail::Start() {
  if (fince2) fince2->SetActive(true);
}

void Jail::OnTriggerEnter(Area& other) {
  SceneObject& key = other.object();
  // Other bodies stop here, and so does a second key, which is then left in the scene undestroyed.
  if (key.name != kKeyName || once) return;
  if (Manager* manager = Manager::manage.get())
    if (manager->Music) manager->Music->Stop();
  if (UnlockSound) UnlockSound->Play();
  // Set before the sequence starts, so another key arriving during the waits cannot start a second
  // unlock.
  once = true;
  StartSequence("unlockingSystem");
  scene().Destroy(&key);
}

Sequence Jail::unlockingSystem() {
  // The flag goes up at once, while CallWin follows only after three waits of 1.0, so 3 scaled
  // seconds later.
  if (Player* hero = Player::ply.get()) hero->GameWon = true;
  SetActiveIfPresent(locker, false);
  co_await WaitSeconds(kUnlockStepSeconds);

  SetActiveIfPresent(fince, false);
  co_await WaitSeconds(kUnlockStepSeconds);

  SetActiveIfPresent(fince2, false);
  co_await WaitSeconds(kUnlockStepSeconds);

  // Must precede hiding the holder, or a friend parented under it would vanish too.
  if (animal) animal->transform.SetParent(nullptr);
  // Looked up afresh, since the hero found before the waits may be gone by now.
  if (Player* hero = Player::ply.get()) hero->CallWin();
  SetActiveIfPresent(holder, false);
}

}  // namespace grapnel
