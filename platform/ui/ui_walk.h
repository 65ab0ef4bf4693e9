// UI traversal in draw order, shared by the render list and pointer hit testing.
#pragma once

#include <vector>

#include "platform/render/rect.h"
#include "platform/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"

namespace grapnel {

class Scene;

/// Fills `out` with the enabled canvases of active objects in draw order: lower sortingOrder first,
/// then creation order. Reuses `out`'s storage.
void CollectCanvases(Scene& scene, std::vector<Canvas*>& out);

namespace detail {
template <class Visit>
void WalkUiObject(SceneObject& object, const Rect& parent_rect, float scale, Visit& visit) {
  if (object.GetComponent<Canvas>()) return;  // a nested canvas draws on its own
  Rect rect = parent_rect;
  if (const UiRect* r = object.GetComponent<UiRect>()) rect = r->PlaceIn(parent_rect, scale);
  visit(object, rect);
  const auto& children = object.transform.children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]->active_self() && !children[i]->destroyed()) WalkUiObject(*children[i], rect, scale, visit);
}
}  // namespace detail

/// Calls `visit(SceneObject&, const Rect& screen_rect)` for the canvas's object and every active
/// object below it in draw order (parents before children, siblings in order). Objects without a
/// UiRect take their parent's rect. `visit` must not change the hierarchy.
template <class Visit>
void WalkCanvas(Canvas& canvas, Visit&& visit) {
  SceneObject& root = canvas.object();
  Rect screen = canvas.ScreenRect();
  float scale = canvas.scale();
  visit(root, screen);
  const auto& children = root.transform.children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]->active_self() && !children[i]->destroyed()) detail::WalkUiObject(*children[i], screen, scale, visit);
}

}  // namespace grapnel
