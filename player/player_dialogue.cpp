// Player: the hero's typed lines (opening, angry, puzzle) and what their ends open up.
#include "player/player.h"

#include <string>
#include <vector>

#include "game/opening_boss.h"
#include "game/pursuer.h"
#include "game/typed_text.h"
#include "level/manager.h"
#include "platform/audio/audio_source.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "player/animal_talker.h"

namespace grapnel {

namespace {

// Seconds per typed character (real time) and the hold after a line (game time).
constexpr double kOpeningCharSeconds = 0.05;
constexpr double kAngryCharSeconds = 0.04;
constexpr double kPuzzleCharSeconds = 0.05;
constexpr double kLineHoldSeconds = 2.5;

/// Starts the survival pursuer of a boss level, if the level has one.
void StartBoss(Manager& manager) {
  // Both ways out of the opening line, typed to its end or skipped, come through here. A level
  // without a Boss returns before lastLevel is touched.
  if (!manager.Boss) return;
  manager.Boss->StartChase();
  manager.lastLevel = true;
}

}  // namespace

void Player::CallDial() { StartSequence("Dial"); }

// The steps after the two waits are what open play. Stopping the sequence earlier drops them all,
// so CallEndDialougeViaButton has to open input, the timer, the chase and the buttons itself.
Sequence Player::Dial() {
  ClearLine(dil);
  co_await TypeLine(dil, dialSound, Talk, kOpeningCharSeconds);
  co_await WaitSeconds(kLineHoldSeconds);

  ClearLine(dil);
  WaitforStart = true;
  if (Manager* manager = Manager::manage.get()) {
    manager->GoTimer = true;
    if (manager->SkipButton) manager->SkipButton->SetActive(false);
    manager->DialougeSkip = false;
  }
  if (OpeningBoss* boss = scene().FindFirst<OpeningBoss>()) boss->doCycle();
  if (Manager* manager = Manager::manage.get()) StartBoss(*manager);
  ShowPlayButtons(true);
}

void Player::CallEndDialougeViaButton() {
  // Stopped first: a sequence left running would reach its own end later and call StartBoss a
  // second time.
  StopSequence("Dial");
  ClearLine(dil);
  WaitforStart = true;
  if (Manager* manager = Manager::manage.get()) {
    manager->GoTimer = true;
    StartBoss(*manager);
  }
  ShowPlayButtons(true);
}

// Touches only the label, so input and the timer stay as they are while the angry line types.
Sequence Player::Dial3() {
  ClearLine(dil);
  co_await TypeLine(dil, dialSound, Talk3, kAngryCharSeconds);
  co_await WaitSeconds(kLineHoldSeconds);
  ClearLine(dil);
}

void Player::PuzzleCallDia() {
  // The line is chosen at each call, so it follows a change of friend. Without a talker, or
  // without an entry for OurAnimal, Talk4 keeps its present text.
  if (AnimalTalker* talker = AnimalTalker::talker.get())
    if (OurAnimal >= 0 && OurAnimal < static_cast<int>(talker->PuzzleDialouge.size()))
      Talk4 = talker->PuzzleDialouge[OurAnimal];
  ClearLine(dil);
  // Input, GoTimer, DialougeSkip and the play buttons are switched here as one group.
  // PuzzleFinishedDialouge and SkipPuzzleDialouge each switch the whole group back, so a new
  // member of it belongs in all three methods.
  WaitforStart = false;
  if (Manager* manager = Manager::manage.get()) {
    manager->GoTimer = false;
    if (manager->PuzzleSkipButton) manager->PuzzleSkipButton->SetActive(true);
    manager->DialougeSkip = true;
    manager->SetCamForPuzzle(false);
  }
  ShowPlayButtons(false);
  StartSequence("PuzzleFinishedDialouge");
}

Sequence Player::PuzzleFinishedDialouge() {
  ClearLine(dil);
  co_await TypeLine(dil, dialSound, Talk4, kPuzzleCharSeconds);
  co_await WaitSeconds(kLineHoldSeconds);

  ClearLine(dil);
  WaitforStart = true;
  if (Manager* manager = Manager::manage.get()) {
    manager->GoTimer = true;
    if (manager->PuzzleSkipButton) manager->PuzzleSkipButton->SetActive(false);
    manager->DialougeSkip = false;
  }
  ShowPlayButtons(true);
}

void Player::SkipPuzzleDialouge() {
  Manager* manager = Manager::manage.get();
  if (manager && manager->PuzzleSkipButton) manager->PuzzleSkipButton->SetActive(false);
  // Must come before the label is cleared, or the typing would go on writing into it.
  StopSequence("PuzzleFinishedDialouge");
  ClearLine(dil);
  WaitforStart = true;
  if (manager) {
    manager->GoTimer = true;
    if (manager->SkipButton) manager->SkipButton->SetActive(false);
    manager->DialougeSkip = false;
  }
  ShowPlayButtons(true);
}

}  // namespace grapnel
