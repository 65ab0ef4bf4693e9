// LevelHero: the hero as the level manager drives him. The manager sits below the hero in the
// include order, so it reaches him through this interface; `Player` is its one implementation.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

class LevelHero : public Component {
 public:
  /// The hero of the running level; set when his object is created (with `Player::ply`).
  static inline Ref<LevelHero> current;

  /// The scene that follows a won level ("MainMenu" after a chapter's last one).
  virtual const std::string& next_level() const = 0;
  /// Shows the hero's loading cover, the screen between a won level and the next scene.
  virtual void ShowLoadingScreen() = 0;
  /// Shows the ability control, which joins the pull control once play starts.
  virtual void ShowAbilityControl() = 0;
  /// Plays the respawn effect of a hero brought back at the checkpoint.
  virtual void PlayRespawnEffect() = 0;
  /// Protection after a respawn: translucent and not hurtable for 2 s.
  virtual void PauseDamager() = 0;
  /// Refills the ability uses to the friend's count, resumes time and hides the refill panel.
  virtual void ReceiveAbilityFree() = 0;
  /// Applies the chosen friend's speeds, lives, fan push and ability uses.
  virtual void SetAnimal() = 0;
  /// A win by a goal elsewhere: the win line, then the win screen.
  virtual void CallWin() = 0;
  /// Starts the opening line; its end opens play.
  virtual void CallDial() = 0;
  /// Skips the opening line and opens play at once.
  virtual void CallEndDialougeViaButton() = 0;
};

}  // namespace grapnel
