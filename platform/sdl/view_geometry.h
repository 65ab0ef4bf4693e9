// ViewGeometry: where the game's 16:9 view sits in the window, and window points mapped to it.
#pragma once

#include "platform/math.h"

namespace grapnel {

/// The game is always shown at this width over height; other window shapes get bars.
inline constexpr float kViewAspect = 16.0f / 9.0f;

/// A rectangle in drawable pixels, origin top-left, y down (SDL's convention).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The window in points (what mouse events use), its drawable size in pixels (larger on high-DPI
/// screens), and the letterboxed viewport inside the drawable.
struct ViewGeometry {
  int window_w = 0, window_h = 0;
  int drawable_w = 0, drawable_h = 0;
  PixelRect viewport;

  /// Fills the geometry for a window; the viewport is the largest centred 16:9 rectangle.
  static ViewGeometry For(int window_w, int window_h, int drawable_w, int drawable_h);

  /// A window point (points, origin top-left) to game screen pixels: origin at the viewport's
  /// bottom-left, y up, in drawable pixels. Points on the bars fall outside [0, viewport size).
  Vec2 WindowToScreen(float window_x, float window_y) const;
  /// A touch position normalised to the window (0..1, origin top-left) to game screen pixels.
  Vec2 NormalizedToScreen(float nx, float ny) const;
};

/// The largest rectangle of `aspect` centred in `w` x `h`; empty for an empty area.
PixelRect LetterboxViewport(int w, int h, float aspect = kViewAspect);

}  // namespace grapnel
