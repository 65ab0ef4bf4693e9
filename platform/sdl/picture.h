// Picture: a procedural vector picture as data (shapes, paints, frames), ready to rasterise.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/math.h"

namespace grapnel {

/// A solid colour or a gradient. Gradient points are in the picture's coordinates.
struct Paint {
  enum class Kind { None, Solid, Linear, Radial };
  struct Stop {
    float at = 0;
    Color color;
  };
  Kind kind = Kind::None;
  Color color;
  /// Linear: from `a` to `b`. Radial: centre `a`, radius `radius`.
  Vec2 a{}, b{};
  float radius = 0;
  /// Sorted by `at`.
  std::vector<Stop> stops;

  bool visible() const { return kind != Kind::None; }
};

/// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  /// This transform after `inner`: first inner, then this.
  Affine After(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
  }
  /// How much lengths grow, on average (for stroke widths and text heights).
  float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  /// Clockwise on screen (y down) by `degrees` around `pivot`.
  static Affine Rotation(float degrees, Vec2 pivot) {
    float cs = std::cos(degrees * kDegToRad), sn = std::sin(degrees * kDegToRad);
    return {cs, sn, -sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
  }
};

/// One shape. Coordinates are in the picture's box, origin top-left, y down.
struct Shape {
  enum class Kind { Rect, Ellipse, Polygon, Polyline, Arc, Star, Text };
  Kind kind = Kind::Rect;
  /// Rect: x, y, w, h and corner radii (tl, tr, br, bl). Ellipse: centre and radii. Polygon and
  /// polyline: the points. Arc: centre, radius, start and end degrees (clockwise from +x, y down).
  /// Star: centre, outer and inner radius, point count.
  std::vector<float> values;
  /// Chaikin rounding passes for polygons and polylines.
  int smooth = 0;
  /// Applied to the geometry and the paints' points (rotation, and placement by "use").
  Affine transform;
  Paint fill;
  Paint stroke;
  float stroke_width = 0;
  float opacity = 1;
  /// Clears what lies below instead of painting (cut-outs).
  bool erase = false;
  // Text: the string, drawn with its line box vertically centred on `at`, `height` tall.
  std::string text;
  Vec2 at{};
  float height = 0;
  bool bold = true;
  /// -1: starts at `at`; 0: centred on it; 1: ends at it.
  int align = 0;
};

/// A named picture. It has one frame of shapes or several frames shown at `fps`; `base` shapes
/// are drawn under every frame.
struct Picture {
  std::string name;
  /// The box the shapes are drawn in.
  Vec2 size{64, 64};
  std::vector<Shape> base;
  std::vector<std::vector<Shape>> frames;
  float fps = 0;
  /// World sprites repeat the picture at this world size instead of stretching it (0: stretch).
  Vec2 tile{};
  /// For tiles: the picture repeated in the rows below the top one (soil under a grass edge).
  std::string below;
  /// Nine-slice border in picture units (left, top, right, bottom); all 0 for none.
  float slice[4] = {0, 0, 0, 0};
  /// Draws a shadow under the sprite at quality 1 and above.
  bool shadow = true;
  /// A layer drawn over the lower part of this picture, scrolled with the camera (quality 1+).
  std::string parallax;
  float parallax_factor = 0;
  /// The layer's height as a fraction of this picture's drawn height.
  float parallax_height = 0;

  int frame_count() const { return frames.empty() ? 1 : static_cast<int>(frames.size()); }
  bool animated() const { return frames.size() > 1 && fps > 0; }
  bool sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
  bool tiled() const { return tile.x > 0 && tile.y > 0; }
  /// The frame shown `seconds` into the animation.
  int FrameAt(double seconds) const;
};

}  // namespace grapnel
