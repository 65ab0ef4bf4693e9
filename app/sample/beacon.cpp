// Beacon: trigger, timed call, timed sequence and a control binding in one small component.
#include "app/sample/beacon.h"

#include "platform/physics/body.h"
#include "platform/render/sprite_renderer.h"

namespace grapnel {

void Beacon::Describe(ClassBuilder<Beacon>& d) {
  d.Field("Runner", &Beacon::Runner)
      .Field("Light", &Beacon::Light)
      .Field("BlinkColor", &Beacon::BlinkColor)
      .Field("CloseDelay", &Beacon::CloseDelay)
      .Field("Entered", &Beacon::Entered)
      .Field("Stays", &Beacon::Stays)
      .Field("Exits", &Beacon::Exits)
      .Field("Blinks", &Beacon::Blinks)
      .Field("Reversals", &Beacon::Reversals)
      .Field("Closed", &Beacon::Closed);
  d.Operation("Close", &Beacon::Close).Operation("Reverse", &Beacon::Reverse);
  d.Sequence("Blink", &Beacon::Blink);
}

void Beacon::OnTriggerEnter(Area&) {
  ++Entered;
  Closed = false;
  Invoke("Close", CloseDelay);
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
  for (int i = 0; i < kFlashes; ++i) {
    ++Blinks;
    if (Light) Light->color = BlinkColor;
    co_await WaitSeconds(kHalfPeriod);
    if (Light) Light->color = Color{};
    co_await WaitSeconds(kHalfPeriod);
  }
}

}  // namespace grapnel
