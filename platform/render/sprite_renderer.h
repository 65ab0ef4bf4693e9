// SpriteRenderer: draws a named procedural picture at its object, in world space.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/render/rect.h"

namespace grapnel {

class Camera;

/// The picture is `size` world units at scale 1, centred on the object, turned with it and scaled by
/// its lossy scale; a negative x (or y) scale mirrors it.
class SpriteRenderer : public Component {
  GRAPNEL_COMPONENT(SpriteRenderer)
 public:
  std::string picture;
  Color color;
  Vec2 size{1, 1};
  /// Higher draws later (on top); equal orders draw in creation order.
  int sorting_order = 0;

  /// The drawn size in world units (always positive).
  Vec2 WorldSize() const;
  bool FlipX() const { return transform().lossy_scale().x < 0; }
  bool FlipY() const { return transform().lossy_scale().y < 0; }
  /// The upright world rectangle the turned picture covers.
  Rect WorldBounds() const;
  /// Active, enabled, and its world bounds overlap the camera's view.
  bool IsVisibleTo(const Camera& camera) const;
  /// Visible to the main camera; false when there is none.
  bool IsVisible() const;
};

}  // namespace grapnel
