// HandingEnemy: the watch, the drop, the hiding and the rest, as timed calls.
#include "enemies/handing_enemy.h"

#include "platform/anim/animator.h"
#include "platform/debug_draw.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr float kWatchInterval = 0.2f;
constexpr float kShownSeconds = 1.75f;
constexpr float kRestSeconds = 5;
constexpr const char* kRopeBool = "Rope";
constexpr const char* kRopeTrigger = "DoRope";
constexpr const char* kDropTrigger = "DoTheRope";
/// The trigger distance on the debug overlay.
constexpr Color kRadiusColor{1, 0.55f, 0.1f, 1};

}  // namespace

// The timed calls find these operations by name, so a renamed method needs its Invoke strings
// changed too.
void HandingEnemy::Describe(ClassBuilder<HandingEnemy>& d) {
  GRAPNEL_FIELDS(d, holderofAll, TheRope, TheEnemy, thePlayerr, Radius);
  GRAPNEL_OPERATIONS(d, CheckTarget, HideIt, ReturnSearch);
}

void HandingEnemy::Start() {
  thePlayerr = Player::ply;
  if (TheEnemy) TheEnemy->SetBool(kRopeBool, true);
  InvokeRepeating("CheckTarget", kWatchInterval, kWatchInterval);
}

void HandingEnemy::CheckTarget() {
  Player* hero = thePlayerr.get();
  // The repeating call keeps running; these flags turn a tick into a no-op while the enemy is down
  // or resting.
  if (shown || NoSearch || !hero || hero->GameWon || hero->KillOnce || hero->Immoral) return;
  // Strictly nearer counts: with Radius 3, a hero at 3.0 is ignored and one at 2.9 sets off the
  // drop.
  if (Distance2D(transform().position(), hero->transform().position()) >= Radius) return;
  if (TheRope) TheRope->SetTrigger(kRopeTrigger);
  if (TheEnemy) TheEnemy->SetTrigger(kDropTrigger);
  shown = true;
  CancelInvoke("HideIt");
  Invoke("HideIt", kShownSeconds);
}

void HandingEnemy::HideIt() {
  shown = false;
  // Set in the same call that clears shown, so no tick can start a drop in between. Two drops are
  // thus at least 1.75 + 5 = 6.75 s apart.
  NoSearch = true;
  CancelInvoke("ReturnSearch");
  Invoke("ReturnSearch", kRestSeconds);
}

void HandingEnemy::ReturnSearch() { NoSearch = false; }

void HandingEnemy::DescribeDebug(DebugDraw& draw) const {
  draw.Circle(transform().position().xy(), Radius, kRadiusColor);
}

}  // namespace grapnel
