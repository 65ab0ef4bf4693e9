// ViewGeometry: letterboxing and window-to-screen mapping.
#include "platform/sdl/view_geometry.h"

#include <cmath>

namespace grapnel {

// Fits a fixed-shape view into the drawable and converts positions into that view's pixels.
// LetterboxViewport computes the centred rectangle, For stores it beside both sizes, and the two
// mapping methods read only those stored values, so a resized window needs a new geometry.
PixelRect LetterboxViewport(int w, int h, float aspect) {
  if (w <= 0 || h <= 0 || aspect <= 0) return {};
  // Fit the height first; when that is too wide, fit the width. Rounding keeps the bars even.
  int vw = static_cast<int>(std::lround(static_cast<double>(h) * aspect));
  int vh = h;
  if (vw > w) {
    vw = w;
    // For 1920x1200 at 16:9 the height fit gives 2133, too wide, so this yields 1080 and bars of
    // 60.
    vh = static_cast<int>(std::lround(static_cast<double>(w) / aspect));
    if (vh > h) vh = h;
  }
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

ViewGeometry ViewGeometry::For(int window_w, int window_h, int drawable_w, int drawable_h) {
  ViewGeometry g;
  g.window_w = window_w;
  g.window_h = window_h;
  g.drawable_w = drawable_w;
  g.drawable_h = drawable_h;
  g.viewport = LetterboxViewport(drawable_w, drawable_h);
  return g;
}

Vec2 ViewGeometry::WindowToScreen(float window_x, float window_y) const {
  float sx = window_w > 0 ? static_cast<float>(drawable_w) / static_cast<float>(window_w) : 1.0f;
  float sy = window_h > 0 ? static_cast<float>(drawable_h) / static_cast<float>(window_h) : 1.0f;
  float px = window_x * sx, py = window_y * sy;
  // Subtracting from the viewport's bottom edge flips y: with a viewport at y 60 and 1080 high, py
  // 600 gives 1140 - 600 = 540.
  return {px - static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h) - py};
}

Vec2 ViewGeometry::NormalizedToScreen(float nx, float ny) const {
  float px = nx * static_cast<float>(drawable_w), py = ny * static_cast<float>(drawable_h);
  return {px - static_cast<float>(viewport.x), static_cast<float>(viewport.y + viewport.h) - py};
}

}  // namespace grapnel
