// Player: the two ways of winning a level, through an exit gate (the hero shrinks into it) or by a
// goal elsewhere (the hero types his win line), and the win screen that follows both.
#include "player/player.h"

#include <string>

#include "game/scene_names.h"
#include "game/store_keys.h"
#include "game/typed_text.h"
#include "level/manager.h"
#include "platform/engine.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace grapnel {

namespace {

constexpr double kGateWinScreenDelay = 2.5;   // the shrink ends just before the win screen
constexpr double kWinLineDelay = 1.0;         // before the win line is typed
constexpr double kWinLineCharSeconds = 0.02;  // real time per typed character
constexpr double kWinLineHold = 4.0;          // the win line stays this long
constexpr int kChapterWon = 1;

}  // namespace

void Player::GateWin() {
  if (Manager* manager = Manager::manage.get()) manager->UnlockNextLevel();
  GameWon = true;
  StartSequence("GateWinner");
}

void Player::CallWin() {
  if (Manager* manager = Manager::manage.get()) manager->UnlockNextLevel();
  GameWon = true;
  StartSequence("Dial2");
}

void Player::DisableGateWinning() { GateWinning = false; }

void Player::ShowWinScreen() {
  if (Manager* manager = Manager::manage.get()) {
    if (manager->WinScreen) manager->WinScreen->SetActive(true);
    if (manager->MainFace) manager->MainFace->SetActive(false);
  }
  ClearLine(dil2);
  // Winning the level that leads back to the menu wins the first chapter's trophy.
  if (NextLevel == kMainMenuScene) engine().store().SetInt(kGameWonKey, kChapterWon);
}

Sequence Player::GateWinner() {
  // Everything before the wait runs before GateWin returns: the shrink starts from the
  // picture's current scale.
  if (SpriteHolder) {
    const Vec3 scale = SpriteHolder->transform.local_scale();
    downx = scale.x;
    downy = scale.y;
  }
  if (Hook) Hook->SetActive(false);
  GateWinning = true;
  if (Manager* manager = Manager::manage.get()) manager->TimerSet();
  co_await WaitSeconds(kGateWinScreenDelay);

  ShowWinScreen();
}

Sequence Player::Dial2() {
  ClearLine(dil2);
  if (!DontTimeSet)
    if (Manager* manager = Manager::manage.get()) manager->TimerSet();
  co_await WaitSeconds(kWinLineDelay);

  co_await TypeLine(dil2, dialSound, Talk2, kWinLineCharSeconds);
  co_await WaitSeconds(kWinLineHold);

  ShowWinScreen();
}

}  // namespace grapnel
