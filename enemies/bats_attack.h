// BatsAttack: an attacking bat that flies at the hero and clings to him, so that he cannot pull
// himself along the chain (his `BatFrozen`), until the hook knocks it away.
#pragma once

#include "platform/component.h"

namespace grapnel {

class Body;
class Player;

class BatsAttack : public Component {
  GRAPNEL_COMPONENT(BatsAttack)
 public:
  /// Chase only within `Radius`; when clear, chase at any distance.
  bool OnRadius = false;
  /// The hero, taken at start.
  Ref<Player> plyy;
  /// Chase radius (2D distance).
  float Radius = 0;
  /// World units per second.
  float Speed = 0;
  /// Within this 2D distance the bat clings to the hero.
  float Stopdis = 0;
  /// Knock-back impulse per world unit of distance between bat and hero.
  float pushPower = 0;

 private:
  bool stop = false;
  bool splashed = false;
  bool wasInside = false;

 public:
  /// Receives the knock-back; a dynamic body for it to show.
  Ref<Body> rb;
  /// Above 0: the bat is destroyed this many seconds after start.
  float SelfDestroy = 0;

  /// Schedules the self-destruction, takes the hero and fires "uFly" on its own Animator.
  void Start() override;
  /// Chase, then cling or let go.
  void Update() override;
  /// The moving hook knocks the bat away from the hero.
  void OnTriggerEnter(Area& other) override;
  /// A bat that goes (destroyed or deactivated) while clinging lets the hero go.
  void OnDisable() override;
  /// The chase radius as a circle around the bat, for the level designer.
  void DescribeDebug(DebugDraw& draw) const override;

  /// Ends a knock-back: the body stops and the chase goes on. Run only as its own timed call.
  void ReturnVel();

  // Run-time state for tests and tools.
  bool clinging() const { return stop; }
  bool knocked_back() const { return splashed; }

 private:
  void LetGo();
};

}  // namespace grapnel
