// Hook: the hook head's contacts. It sticks to what it meets while flying, rides moving platforms
// and presses gate buttons.
#include "player/hook.h"

#include "game/contact_names.h"
#include "game/level_trap.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/area.h"
#include "player/player.h"

namespace grapnel {

void Hook::Describe(ClassBuilder<Hook>& d) { GRAPNEL_FIELDS(d, Parent, play, StickSound); }

void Hook::OnTriggerEnter(Area& other) {
  SceneObject& body = other.object();
  if (body.name == kTriggerGateButtonCheckerName)
    if (LevelTrap* gate = body.GetComponent<LevelTrap>()) gate->DoGate();
}

void Hook::OnTriggerStay(Area& other) {
  SceneObject& body = other.object();
  if (body.tag == kPlayerTag || !play) return;
  // What the hero carries (a key below his KeyPoint) is part of him: the hook starts inside it.
  if (body.transform.IsChildOf(play->object())) return;
  // Nor does it stick to what it carries itself (friend 3's killing area rides on it).
  if (body.transform.IsChildOf(object())) return;
  if (play->HookGo && !play->HookOn && body.name != kGatePortalInsertedName) {
    play->HookOn = true;
    play->OnceGo = true;
    play->HookGo = false;
    play->HookStopped();
    if (StickSound) StickSound->Play();
    // A thrown hook rides only what it sticks to: a platform it merely passed on the way (or
    // started inside, thrown from it) does not carry it.
    if (body.name == kPlatformerName && Parent) Parent->transform.SetParent(&body);
  }
}

}  // namespace grapnel
