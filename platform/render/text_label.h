// TextLabel: a line (or lines) of text placed in the world.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/render/rect.h"
#include "platform/render/text_alignment.h"

namespace grapnel {

/// The text block is vertically centred on the object; "left" starts it at the object, "right" ends it
/// there, "center" centres it. Scale and rotation follow the object.
class TextLabel : public Component {
  GRAPNEL_COMPONENT(TextLabel)
 public:
  /// An upper bound on a glyph's advance, as a fraction of the line height, for culling without
  /// font metrics.
  static constexpr float kMaxAdvancePerLine = 1.0f;

  std::string text;
  Color color;
  /// Line height in world units at scale 1.
  float font_size = 1;
  std::string alignment = "left";
  int sorting_order = 0;

  /// Line height in world units after the object's scale.
  float WorldFontSize() const;
  /// A generous estimate of the text block's world size (no font metrics headless).
  Vec2 EstimatedWorldSize() const;
  /// The upright world rectangle the estimated block covers.
  Rect WorldBounds() const;
};

}  // namespace grapnel
