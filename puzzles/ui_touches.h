// UiTouches: the pairs puzzle's touch target. It finds the tile nearest to it, turns it over and
// compares two open tiles after a pause.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

class AudioSource;
class GetNumber;
class PuzzleManager;

class UiTouches : public Component {
  GRAPNEL_COMPONENT(UiTouches)
 public:
  /// How close (3D distance) a tile must be to this target to be picked.
  float radius = 0;
  /// The tag of the tiles that can still be picked.
  std::string SearchTag;
  /// The tile found by the last select (state).
  Ref<SceneObject> TheFounded;
  /// The puzzle manager (PuzzleManager.mang when left empty).
  Ref<PuzzleManager> man;
  /// The first and second open tiles (state).
  Ref<GetNumber> one;
  Ref<GetNumber> two;
  /// Two tiles are open and wait for the comparison (state).
  bool NotFinished = false;
  /// Optional sounds: a tile turned over, a pair matched, a pair missed.
  Ref<AudioSource> flipSound;
  Ref<AudioSource> matchSound;
  Ref<AudioSource> missSound;

  /// Turns over the nearest pickable tile within radius; the second one starts the comparison.
  void ClickCheck();
  /// Compares the two open tiles: a match finishes both, a miss turns both face down.
  void CheckThem();
  /// Turns any open tile face down and forgets it.
  void CloseIt();
  /// The pick radius.
  void DescribeDebug(DebugDraw& draw) const override;

 private:
  PuzzleManager* Manager() const;
};

}  // namespace grapnel
