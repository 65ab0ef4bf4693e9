// Manager: the opening sequence (info screen, intro animation, opening dialogue), the info-screen
// countdown, the pause, the keyboard shortcuts and the press feedback of on-screen controls.
#include "level/manager.h"

#include "game/game_hold.h"
#include "game/level_hero.h"
#include "game/number_format.h"
#include "game/opening_boss.h"
#include "game/press_feedback.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

constexpr const char* kPlayLabel = "Play";
constexpr const char* kPlayCountdownPrefix = "Play ";
// Keyboard shortcuts.
constexpr const char* kOpeningKey = "space";
constexpr const char* kOpeningKey2 = "return";
constexpr const char* kCloseInfoKey = "y";
constexpr const char* kRestartKey = "r";
constexpr const char* kPauseKey = "escape";

/// The hero's ability control, shown together with the pull control once play starts.
void ShowAbilityControl() {
  if (LevelHero* hero = LevelHero::current.get())
    hero->ShowAbilityControl();
}

void SetHeroAnimal() {
  if (LevelHero* hero = LevelHero::current.get()) hero->SetAnimal();
}

}  // namespace

// --- Opening sequence -------------------------------------------------------------------------

void Manager::CloseScreen() {
  if (TimerInfo) return;
  SetActiveIfPresent(SkipButton, true);
  screenClose = true;
  SetActiveIfPresent(InfoScreen, false);
  if (CameraAnim) {
    CameraAnim->enabled = true;
    CameraAnim->SetTrigger(LevelAnimaName);
  }
  Invoke("EndAnimation", Timer);
}

void Manager::EndAnimation() {
  // 1. The cover goes.
  SetActiveIfPresent(startScreen, false);

  // 2. The zoom: widest in the chapter 2 boss level, else the default.
  if (scene().FindFirst<OpeningBoss>()) {
    zoomOut();
  } else {
    DefaultZoom();
  }

  // 3. A second call ends the opening dialogue.
  if (follow) {
    SetActiveIfPresent(pullButton, true);
    ShowAbilityControl();
    DialougeSkip = false;
    EndDialouge();
    return;
  }

  // 4. The first one hands the camera to the follow and starts the opening dialogue.
  CancelInvoke("EndAnimation");
  if (CameraAnim) CameraAnim->enabled = false;
  follow = true;
  if (LevelHero* hero = LevelHero::current.get()) hero->CallDial();
  DialougeSkip = true;
}

void Manager::EndDialouge() {
  if (!follow) return;
  if (OpeningBoss* boss = scene().FindFirst<OpeningBoss>()) boss->doCycle();
  DialougeSkip = false;
  if (LevelHero* hero = LevelHero::current.get()) hero->CallEndDialougeViaButton();
  SetActiveIfPresent(SkipButton, false);
  SetActiveIfPresent(pullButton, true);
  ShowAbilityControl();
}

// --- Info screen --------------------------------------------------------------------------------

void Manager::EnableInfo() { SetActiveIfPresent(InfoScreen, true); }

void Manager::EnableRealInfoImage() { SetActiveIfPresent(RealInfoImage, true); }

void Manager::CloseRealInfo() {
  if (TimerInfo) return;
  SetActiveIfPresent(RealInfoImage, false);
  SetActiveIfPresent(InfoScreen, true);
}

void Manager::StepInfoCountdown() {
  if (!TimerInfo) return;
  timerDown -= engine().time.delta();
  if (waitText) waitText->text = kPlayCountdownPrefix + FormatWhole(timerDown);
  if (timerDown <= 0) {
    timerDown = 0;
    TimerInfo = false;
    if (waitText) waitText->text = kPlayLabel;
  }
}

// --- Keys ---------------------------------------------------------------------------------------

void Manager::StepOpeningKeys() {
  const Input& input = engine().input;
  if (!charcterSelected || !(input.KeyReleased(kOpeningKey) || input.KeyReleased(kOpeningKey2))) return;
  if (!screenClose) {
    CloseScreen();
    SetHeroAnimal();  // also when the countdown refused the close
  } else if (!follow) {
    EndAnimation();
  } else if (DialougeSkip) {
    EndDialouge();
  }
}

void Manager::StepCloseInfoKey() {
  if (screenClose || !charcterSelected || !engine().input.KeyPressed(kCloseInfoKey)) return;
  CloseScreen();
  SetHeroAnimal();
}

void Manager::StepRestartKey() {
  if (engine().input.KeyPressed(kRestartKey)) Restart();
}

void Manager::StepPauseKey() {
  if (!engine().input.KeyPressed(kPauseKey)) return;
  // Without a pause screen in the scene the flag tells whether the game is paused.
  bool open = PauseScreen ? PauseScreen->active_self() : Paused;
  if (open)
    ClosePause();
  else
    OpenPause();
}

void Manager::OpenPause() {
  Paused = true;
  HoldGame(engine(), PauseScreen);
  GoTimer = false;
}

// --- Pause and press feedback -------------------------------------------------------------------

void Manager::ClosePause() {
  Paused = false;
  GoTimer = true;
  ResumeGame(engine(), PauseScreen);
}

void Manager::SizeButtonDown(SceneObject* it) { PressControl(it); }

void Manager::SizeButtonUp(SceneObject* it) { ReleaseControl(it); }

}  // namespace grapnel
