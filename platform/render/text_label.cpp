// TextLabel: estimated world extent for culling.
#include "platform/render/text_label.h"

#include <algorithm>
#include <cmath>

namespace grapnel {

void TextLabel::Describe(ClassBuilder<TextLabel>& d) {
  d.Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::font_size)
      .Field("alignment", &TextLabel::alignment)
      .Choices({"left", "center", "right"})
      .Field("sortingOrder", &TextLabel::sorting_order);
}

float TextLabel::WorldFontSize() const { return std::fabs(font_size * transform().lossy_scale().y); }

Vec2 TextLabel::EstimatedWorldSize() const {
  // Count code points (not UTF-8 continuation bytes) of the longest line.
  int lines = 1, longest = 0, current = 0;
  for (unsigned char ch : text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
    } else if ((ch & 0xC0) != 0x80) {
      longest = std::max(longest, ++current);
    }
  }
  Vec3 s = transform().lossy_scale();
  float width = static_cast<float>(longest) * kMaxAdvancePerLine * std::fabs(font_size * s.x);
  return {width, static_cast<float>(lines) * WorldFontSize()};
}

Rect TextLabel::WorldBounds() const {
  Vec2 size = EstimatedWorldSize();
  // The block's centre sits half a width to the right of the anchor for left text, to the left for right.
  float shift = 0;
  switch (ParseTextAlignment(alignment)) {
    case TextAlignment::Left: shift = size.x * 0.5f; break;
    case TextAlignment::Center: shift = 0; break;
    case TextAlignment::Right: shift = -size.x * 0.5f; break;
  }
  if (transform().lossy_scale().x < 0) shift = -shift;  // mirrored text runs the other way
  Vec2 right = transform().right();
  Vec2 center = transform().position().xy() + right * shift;
  return Rect::BoundsOfTurned(center, size, transform().rotation());
}

}  // namespace grapnel
