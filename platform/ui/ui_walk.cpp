// UI traversal: canvases in draw order.
#include "platform/ui/ui_walk.h"

#include "platform/scene.h"

namespace grapnel {

void CollectCanvases(Scene& scene, std::vector<Canvas*>& out) {
  out.clear();
  for (auto& o : scene.objects()) {
    if (o->destroyed() || !o->active_in_hierarchy()) continue;
    Canvas* canvas = o->GetComponent<Canvas>();
    if (!canvas || !canvas->enabled) continue;
    // Insertion keeps creation order among equal sorting orders and allocates nothing once warm.
    auto at = out.end();
    while (at != out.begin() && (*(at - 1))->sorting_order > canvas->sorting_order) --at;
    out.insert(at, canvas);
  }
}

}  // namespace grapnel
