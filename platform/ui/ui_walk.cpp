// UI traversal: canvases in draw order.
#include "platform/ui/ui_walk.h"

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/ui_system.h"

namespace grapnel {

void CollectCanvases(Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* canvas : scene.engine().ui().canvases()) {
    const SceneObject& o = canvas->object();
    if (&o.scene() != &scene || o.destroyed() || !o.active_in_hierarchy() || !canvas->enabled) continue;
    if (o.GetComponent<Canvas>() != canvas) continue;  // an object's first canvas is the one that counts
    // Insertion keeps creation order among equal sorting orders and allocates nothing once warm.
    auto later = [canvas](const Canvas* c) {
      return c->sorting_order > canvas->sorting_order ||
             (c->sorting_order == canvas->sorting_order && c->object().serial() > canvas->object().serial());
    };
    auto at = out.end();
    while (at != out.begin() && later(*(at - 1))) --at;
    out.insert(at, canvas);
  }
}

}  // namespace grapnel
