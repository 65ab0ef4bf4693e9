// LevelGate: the contact reactions of exits, plates, levers and portals.
#include "objects/level_gate.h"

#include "game/contact_names.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

}  // namespace

// Turns contacts in this object's trigger area into gate changes, with the flags choosing the
// reaction. The blocks of OnTriggerEnter are tested one after another, not as alternatives, so one
// contact can run several when several flags are set. Plates and levers pass their result on
// through SetOpen, which writes the open flag into MainGate, where a later contact with the exit
// reads it.
void LevelGate::Describe(ClassBuilder<LevelGate>& d) {
  GRAPNEL_FIELDS(d, GateImage, LeaverImage, ClosedGate, OpenedGate, LeaverOpened, LeaverClosed,
      PlayerTrigger, PlayerTriggerExit, GateTrigger, Leaver, GateIsOpen, PortalGate, GateEffect,
      MainGate, GateHole, ThisSprite);
}

void LevelGate::SetOpen(bool self_open, bool main_open) {
  // MainGate is written first because it may be this object: then self_open has the last word, and
  // SetOpen(false, true) leaves the flag false.
  if (LevelGate* main = MainGate.get()) main->GateIsOpen = main_open;
  GateIsOpen = self_open;
}

void LevelGate::ShowGate(const std::string& picture) {
  if (GateImage) GateImage->picture = picture;
}

void LevelGate::ShowLever(const std::string& picture) {
  if (LeaverImage) LeaverImage->picture = picture;
}

void LevelGate::OnTriggerEnter(Area& other) {
  SceneObject& body = other.object();
  Player* hero = Player::ply.get();

  // 1. Portal: the chain disappears into it.
  if (PortalGate) {
    if (body.name == kHookDisableName && hero && hero->Rotater)
      if (auto* chain_root = hero->Rotater->GetComponent<SpriteRenderer>()) chain_root->enabled = false;
    // An unset picture matches nothing, so a portal without one swallows no stray bodies.
    auto* sprite = body.GetComponent<SpriteRenderer>();
    if (sprite && !ThisSprite.empty() && sprite->picture == ThisSprite) body.SetActive(false);
  }

  // 2. Hero: plate, closer, exit.
  if (body.tag == kPlayerTag) {
    if (PlayerTrigger) {
      ShowGate(OpenedGate);
      SetOpen(true, true);
    }
    if (PlayerTriggerExit) {
      ShowGate(ClosedGate);
      SetOpen(false, false);
    }
    // Tested after the plate and closer blocks, so it sees a flag they changed during this same
    // contact.
    if (GateTrigger && GateIsOpen) {
      if (GateEffect) GateEffect->SetActive(true);
      GateTrigger = false;
      if (hero) {
        hero->GameWon = true;
        hero->GateWin();
        hero->transform().SetPosition(transform().position());
      }
    }
  }

  // 3. Lever: every hook contact toggles it.
  if (Leaver && IsHook(body)) {
    // The lever goes by its own flag, not MainGate's, then sets both alike.
    if (GateIsOpen) {
      ShowLever(LeaverClosed);
      ShowGate(ClosedGate);
      SetOpen(false, false);
    } else {
      ShowLever(LeaverOpened);
      ShowGate(OpenedGate);
      SetOpen(true, true);
    }
  }
}

void LevelGate::OnTriggerExit(Area& other) {
  if (other.object().tag != kPlayerTag) return;
  if (PlayerTrigger) {
    // The plate's own flag drops while MainGate stays open.
    ShowGate(OpenedGate);
    SetOpen(false, true);
  }
  if (PlayerTriggerExit) {
    ShowGate(ClosedGate);
    SetOpen(false, false);
  }
}

}  // namespace grapnel
