// Beacon: the sample scene's one behaviour. A runner crossing its trigger lights it (a timed
// sequence), closes it half a second later (a timed call), and a control reverses the runner.
#pragma once

#include "platform/component.h"

namespace grapnel {

class Body;
class SpriteRenderer;

class Beacon : public Component {
  GRAPNEL_COMPONENT(Beacon)
 public:
  Ref<Body> Runner;
  Ref<SpriteRenderer> Light;
  Color BlinkColor{1.0f, 0.8f, 0.2f, 1.0f};
  float CloseDelay = 0.5f;
  int Entered = 0;
  int Stays = 0;
  int Exits = 0;
  int Blinks = 0;
  int Reversals = 0;
  bool Closed = false;

  void OnTriggerEnter(Area& other) override;
  void OnTriggerStay(Area& other) override;
  void OnTriggerExit(Area& other) override;
  /// Timed call: the beacon closes after a crossing.
  void Close();
  /// Bound to the sample's button: sends the runner back the other way.
  void Reverse();
  Sequence Blink();
};

}  // namespace grapnel
