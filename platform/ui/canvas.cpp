// Canvas: scale and extent from the current screen size.
#include "platform/ui/canvas.h"

#include "platform/engine.h"
#include "platform/ui/ui_system.h"

namespace grapnel {

// Scale and extent are computed from the engine's screen on each call, so a resize needs no update
// here. Attached registers the canvas, and the destructor removes it only if that happened.
void Canvas::Describe(ClassBuilder<Canvas>& d) {
  d.Field("referenceWidth", &Canvas::reference_width)
      .Field("referenceHeight", &Canvas::reference_height)
      .Field("sortingOrder", &Canvas::sorting_order);
}

Canvas::~Canvas() {
  if (object_attached_) engine().ui().RemoveCanvas(*this);
}

void Canvas::Attached() {
  object_attached_ = true;
  engine().ui().AddCanvas(*this);
}

float Canvas::scale() const {
  float h = static_cast<float>(engine().app.screen.height);
  // A 1440-pixel-high screen with reference height 720 gives 2.
  return reference_height > 0 && h > 0 ? h / reference_height : 1.0f;
}

Rect Canvas::ScreenRect() const {
  const Resolution& s = engine().app.screen;
  return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

}  // namespace grapnel
