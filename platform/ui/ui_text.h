// UiText: text laid out in its object's UI rect.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

/// Vertically centred in the rect, aligned "left", "center" or "right" inside it. Never takes the
/// pointer.
class UiText : public Component {
  GRAPNEL_COMPONENT(UiText)
 public:
  static constexpr float kDefaultFontSize = 24;

  std::string text;
  /// Line height in reference pixels of the canvas.
  float font_size = kDefaultFontSize;
  Color color;
  std::string alignment = "left";
};

}  // namespace grapnel
