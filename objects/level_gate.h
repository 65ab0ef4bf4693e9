// LevelGate: an exit gate, a pressure plate or a lever that opens it, or a portal that swallows
// the hook's chain; one component, chosen by its flags, reacting to what enters its trigger area.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

class SpriteRenderer;

class LevelGate : public Component {
  GRAPNEL_COMPONENT(LevelGate)
 public:
  // Fields in the order the level designer knows them.
  Ref<SpriteRenderer> GateImage;
  Ref<SpriteRenderer> LeaverImage;
  std::string ClosedGate;
  std::string OpenedGate;
  std::string LeaverOpened;
  std::string LeaverClosed;
  /// A plate: the hero stepping on it opens MainGate (and it stays open when he steps off).
  bool PlayerTrigger = false;
  /// The hero entering or leaving it closes MainGate.
  bool PlayerTriggerExit = false;
  /// The exit: the hero entering it while GateIsOpen wins the level. Cleared at the win.
  bool GateTrigger = false;
  /// A lever that every hook contact toggles.
  bool Leaver = false;
  /// This object's own open state; the exit tests its own flag.
  bool GateIsOpen = false;
  /// A portal that deactivates the chain links entering it.
  bool PortalGate = false;
  /// Activated at the win through this exit.
  Ref<SceneObject> GateEffect;
  /// The exit that plates and levers open or close; an exit refers to itself. Optional.
  Ref<LevelGate> MainGate;
  /// Shown by the puzzle manager when a solved puzzle opens this gate.
  Ref<SceneObject> GateHole;
  /// A portal deactivates every body whose sprite renderer shows this picture.
  std::string ThisSprite;

  /// Portal, hero (plate, closer, exit), lever, in that order.
  void OnTriggerEnter(Area& other) override;
  /// The hero stepping off a plate or a closer.
  void OnTriggerExit(Area& other) override;

 private:
  /// Sets the open flag of this object and of MainGate, when there is one.
  void SetOpen(bool self_open, bool main_open);
  void ShowGate(const std::string& picture);
  void ShowLever(const std::string& picture);
};

}  // namespace grapnel
