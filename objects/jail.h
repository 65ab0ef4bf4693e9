// Jail: a cage holding a friend; the first key that touches it unlocks it bar by bar and hands
// the win to the hero.
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;

class Jail : public Component {
  GRAPNEL_COMPONENT(Jail)
 public:
  /// The jail has been unlocked; later keys do nothing.
  bool once = false;
  /// First bar, removed second.
  Ref<SceneObject> fince;
  /// Second bar, removed third; shown when the level starts.
  Ref<SceneObject> fince2;
  /// The lock, removed first.
  Ref<SceneObject> locker;
  /// The cage, hidden at the end.
  Ref<SceneObject> holder;
  /// The caged friend; detached from its parent at the end so it stays when the cage goes.
  Ref<SceneObject> animal;
  Ref<AudioSource> UnlockSound;

  /// Level start: shows the second bar.
  void Start() override;
  /// A body named "Key": stops the level music, plays the unlock sound, destroys the key and
  /// starts "unlockingSystem". Only the first key counts.
  void OnTriggerEnter(Area& other) override;
  /// Lock, first bar, second bar one scaled second apart, then the friend is free and the hero wins.
  Sequence unlockingSystem();
};

}  // namespace grapnel
