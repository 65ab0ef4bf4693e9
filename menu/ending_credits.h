// EndingCredits: the game's ending in the scene "Ending". After the last chapter is won the menu
// opens this scene once; the credits roll up over the storm fortress to their own music, then the
// main menu follows. A tap, Escape, Return or Space goes to the menu at once.
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;

class EndingCredits : public Component {
  GRAPNEL_COMPONENT(EndingCredits)
 public:
  /// Input in the first second of the ending is not a skip: a hurried tap on the last win screen
  /// must not throw the credits away.
  static constexpr float kSkipAfterSeconds = 1.0f;

  /// The credits block, a UI object whose UiRect's anchored y rises from where the scene puts it.
  Ref<SceneObject> Roll;
  /// Rise in reference pixels per unscaled second.
  float RollSpeed = 60;
  /// The anchored y at which the roll stops (its last line, "Thanks for playing", in view).
  float RollTop = 0;
  /// Unscaled seconds the stopped roll stays before the menu opens.
  float HoldSeconds = 4;
  /// The ending's music; the music keeper's clip is stopped while it plays.
  Ref<AudioSource> EndingMusic;

 private:
  /// Unscaled seconds since the ending began.
  float Elapsed = 0;
  /// Unscaled seconds since the roll stopped; below 0 while it still rises.
  float Held = -1;
  /// The menu has been asked for; nothing more happens.
  bool Leaving = false;

 public:
  /// Marks the ending seen (so it plays once even if the player quits during it), stops the
  /// keeper's music and starts the ending's own.
  void Start() override;
  /// Rolls the credits, holds them, then opens the menu; a skip input opens it at once.
  void Update() override;
  /// Loads "MainMenu", once. Bound to the scene's skip control as well.
  void ShowMenu();

  bool leaving() const { return Leaving; }
};

}  // namespace grapnel
