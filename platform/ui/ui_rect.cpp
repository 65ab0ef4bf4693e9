// UiRect: anchor and pivot layout.
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/ui/canvas.h"

namespace grapnel {

void UiRect::Describe(ClassBuilder<UiRect>& d) {
  d.Field("anchorMin", &UiRect::anchor_min)
      .Field("anchorMax", &UiRect::anchor_max)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchored_position)
      .Field("sizeDelta", &UiRect::size_delta);
}

Rect UiRect::LayoutIn(const Rect& parent, float scale) const {
  float x0 = parent.x + parent.w * anchor_min.x, x1 = parent.x + parent.w * anchor_max.x;
  float y0 = parent.y + parent.h * anchor_min.y, y1 = parent.y + parent.h * anchor_max.y;
  float w = (x1 - x0) + size_delta.x * scale;
  float h = (y1 - y0) + size_delta.y * scale;
  // The pivot point of the anchor box, moved by the offset, is where the rect's own pivot lands.
  float px = x0 + (x1 - x0) * pivot.x + anchored_position.x * scale;
  float py = y0 + (y1 - y0) * pivot.y + anchored_position.y * scale;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect UiRect::PlaceIn(const Rect& parent, float scale) const {
  Rect r = LayoutIn(parent, scale);
  // The object's own scale, and a tilt about x (the menu's rocking items), shrink or grow the rect
  // about its pivot; press feedback and pop-ins show this way.
  const Transform& t = object().transform;
  float fx = std::abs(t.local_scale().x);
  float fy = std::abs(t.local_scale().y) * std::abs(std::cos(t.local_rotation().x * kDegToRad));
  if (fx == 1 && fy == 1) return r;
  float px = r.x + r.w * pivot.x, py = r.y + r.h * pivot.y;
  float w = r.w * fx, h = r.h * fy;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect UiRect::ScreenRect() const {
  if (const Canvas* own = object().GetComponent<Canvas>()) return own->ScreenRect();
  const Canvas* canvas = object().GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->scale() : 1.0f;
  for (const SceneObject* p = object().transform.parent(); p; p = p->transform.parent()) {
    if (const Canvas* c = p->GetComponent<Canvas>()) return PlaceIn(c->ScreenRect(), scale);
    if (const UiRect* r = p->GetComponent<UiRect>()) return PlaceIn(r->ScreenRect(), scale);
  }
  const Resolution& s = engine().app.screen;
  return PlaceIn({0, 0, static_cast<float>(s.width), static_cast<float>(s.height)}, scale);
}

}  // namespace grapnel
