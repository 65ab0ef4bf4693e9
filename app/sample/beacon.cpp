// Beacon: trigger, timed call, timed sequence and a control binding in one small component.
#include "app/sample/beacon.h"

#include "platform/physics/body.h"
#include "platform/render/sprite_renderer.h"

namespace grapnel {

// Counts crossings of a trigger and answers each entry with a delayed Close and a run of Blink.
// Describe lists the fields, operations and sequence; OnTriggerEnter names Close and Blink as
// strings, so renaming either means changing both places.
void Beacon::Describe(ClassBuilder<Beacon>& d) {
  GRAPNEL_FIELDS(d, Runner, Light, BlinkColor, CloseDelay, Entered, Stays, Exits, Blinks, Reversals,
      Closed);
  GRAPNEL_OPERATIONS(d, Close, Reverse);
  GRAPNEL_SEQUENCES(d, Blink);
}

void Beacon::OnTriggerEnter(Area&) {
  ++Entered;
  Closed = false;
  Invoke("Close", CloseDelay);
  // Stopped first so that a new crossing starts the flashes over.
  StopSequence("Blink");
  StartSequence("Blink");
}

void Beacon::OnTriggerStay(Area&) { ++Stays; }
void Beacon::OnTriggerExit(Area&) { ++Exits; }
void Beacon::Close() { Closed = true; }

void Beacon::Reverse() {
  ++Reversals;
  if (Runner) Runner->SetVelocity(Runner->velocity() * -1.0f);
}

Sequence Beacon::Blink() {
  constexpr int kFlashes = 3;
  constexpr double kHalfPeriod = 0.2;
  // A full run takes 3 * (0.2 + 0.2) = 1.2 seconds. Light is tested again after each wait because
  // it may have gone in the meantime.
  for (int i = 0; i < kFlashes; ++i) {
    ++Blinks;
    if (Light) Light->color = BlinkColor;
    co_await WaitSeconds(kHalfPeriod);
    if (Light) Light->color = Color{};
    co_await WaitSeconds(kHalfPeriod);
  }
}

}  // namespace grapnel
