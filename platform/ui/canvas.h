// Canvas: the screen-space root of a UI tree, scaled to the screen height.
#pragma once

#include "platform/component.h"
#include "platform/render/rect.h"

namespace grapnel {

/// UI below a canvas is laid out in reference pixels and drawn at `scale()` screen pixels each. A
/// canvas always covers the whole screen; a canvas nested in another is a root of its own.
class Canvas : public Component {
  GRAPNEL_COMPONENT(Canvas)
 public:
  static constexpr float kDefaultReferenceWidth = 1280;
  static constexpr float kDefaultReferenceHeight = 720;

  float reference_width = kDefaultReferenceWidth;
  float reference_height = kDefaultReferenceHeight;
  /// Canvases draw (and take the pointer) in this order, higher on top; ties go by creation order.
  int sorting_order = 0;

  /// Screen pixels per reference pixel: screen height / referenceHeight.
  float scale() const;
  /// The whole screen, in screen pixels.
  Rect ScreenRect() const;

  ~Canvas() override;
  /// Registers with the engine's UiSystem, so canvases are found without a scan of the scene.
  void Attached() override;

 private:
  bool object_attached_ = false;
};

}  // namespace grapnel
