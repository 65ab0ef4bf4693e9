// UiRect: where a UI object sits inside its parent's rectangle (anchors, pivot, offset, size).
#pragma once

#include "platform/component.h"
#include "platform/render/rect.h"

namespace grapnel {

/// The anchors pick a box inside the parent rect (0..1 of its width and height); the object's rect
/// is that box grown by `size_delta`, placed so that its pivot sits at the box's pivot point moved
/// by `anchored_position`. Offsets and sizes are in reference pixels of the canvas. The object's
/// transform plays no part in UI layout.
class UiRect : public Component {
  GRAPNEL_COMPONENT(UiRect)
 public:
  static constexpr float kDefaultSize = 100;

  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchored_position{};
  Vec2 size_delta{kDefaultSize, kDefaultSize};

  /// The rect in screen pixels (origin bottom-left), from the parent chain up to the canvas (the
  /// whole screen at scale 1 when there is no canvas). An object that holds a Canvas is the screen.
  Rect ScreenRect() const;
  bool Contains(Vec2 screen_px) const { return ScreenRect().Contains(screen_px); }
  /// The rect inside a given parent rect at a given canvas scale, from the anchors alone.
  Rect LayoutIn(const Rect& parent, float scale) const;
  /// LayoutIn, then the object's own scale (and tilt about x) about the pivot: where it is drawn
  /// and hit.
  Rect PlaceIn(const Rect& parent, float scale) const;
};

}  // namespace grapnel
