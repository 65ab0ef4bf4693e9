// SpriteChange: cycles a picture through a list at a fixed interval (a flickering torch, a waving banner).
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class SpriteRenderer;

class SpriteChange : public Component {
  GRAPNEL_COMPONENT(SpriteChange)
 public:
  /// Cycling is on; when false the scene's picture stays.
  bool ChangeSprite = false;
  /// The renderer whose picture changes. Without it nothing changes.
  Ref<SpriteRenderer> TheSprite;
  /// The pictures, shown in index order. Empty: nothing changes.
  std::vector<std::string> Sprites;
  /// Seconds between changes; 0 or less changes every frame.
  float Wait = 0;
  /// Index of the next picture to show.
  int count = 0;

  /// Level start: with ChangeSprite, one change at once, then "DoSpriteChange" first after 0 s and
  /// every Wait seconds after, so the first picture is replaced by the second right away.
  void Start() override;
  /// Shows Sprites[count] on TheSprite and moves count to the next index, back to 0 after the last.
  /// Skipped without a TheSprite or with no pictures.
  void DoSpriteChange();
};

}  // namespace grapnel
