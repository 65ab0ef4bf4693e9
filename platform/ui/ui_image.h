// UiImage: a picture (or a plain coloured rectangle) filling its object's UI rect.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

class UiImage : public Component {
  GRAPNEL_COMPONENT(UiImage)
 public:
  /// A procedural picture's name; empty draws a plain rectangle of `color`.
  std::string picture;
  Color color;
  /// Takes the pointer: blocks what lies below it (controls and the game alike).
  bool raycast_target = true;
};

}  // namespace grapnel
