// Bats: a flock of harmless bats that bursts out, one bat after another, the first time the hero
// enters its area, and vanishes 15 s after the last bat has left.
#pragma once

#include <vector>

#include "platform/component.h"

namespace grapnel {

class Bats : public Component {
  GRAPNEL_COMPONENT(Bats)
 public:
  /// The bats, each with an Animator (trigger "Fly") and an AudioSource (its cry).
  std::vector<Ref<SceneObject>> Bat;
  /// Where each bat flies, by the same index. A bat without a point (missing or past the end of
  /// the list) stays where it is.
  std::vector<Ref<SceneObject>> Points;
  /// The flock has been triggered.
  bool once = false;
  /// World units per second.
  float Speed = 0;

  /// Sizes `Go` to the flock.
  void Start() override;
  /// Every bat that has left steps toward its point.
  void Update() override;
  /// The hero's first entry starts "CallStart" and switches the flock's box area off for good.
  void OnTriggerEnter(Area& other) override;

  /// The burst: each bat in turn starts its "Fly" animation, cries 0.25 s later and leaves;
  /// 15 s after the last one the flock's object is destroyed.
  Sequence CallStart();

  /// Which bats fly (by index into `Bat`).
  const std::vector<bool>& going() const { return Go; }

 private:
  std::vector<bool> Go;
};

}  // namespace grapnel
