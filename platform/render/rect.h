// Rect: an axis-aligned rectangle (world units or screen pixels), origin at its bottom-left corner.
#pragma once

#include <cmath>

#include "platform/math.h"

namespace grapnel {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;

  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  /// Left and bottom edges are inside, right and top edges outside; an empty rect holds nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  /// True when the interiors overlap (touching edges do not count).
  bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  friend bool operator==(const Rect& a, const Rect& b) = default;

  static Rect FromCenter(Vec2 c, Vec2 size) { return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y}; }
  /// The upright bounds of a box of `size` centred on `c` and turned by `degrees`.
  static Rect BoundsOfTurned(Vec2 c, Vec2 size, float degrees) {
    if (degrees == 0) return FromCenter(c, size);
    float cs = std::fabs(std::cos(degrees * kDegToRad)), sn = std::fabs(std::sin(degrees * kDegToRad));
    return FromCenter(c, {size.x * cs + size.y * sn, size.x * sn + size.y * cs});
  }
};

}  // namespace grapnel
