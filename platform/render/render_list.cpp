// Render list: gathering, culling and ordering the frame's draw items.
#include "platform/render/render_list.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_walk.h"

namespace grapnel {
namespace {

// Flattens a scene into one frame's draw items. BuildRenderList empties the list, adds the world
// items that overlap the camera's view, sorts them, notes where the UI starts and appends the UI
// in the order the canvas walk meets it. The sort covers the whole list, so it has to run before
// the first UI item is added.
DrawItem SpriteItem(const SpriteRenderer& s) {
  DrawItem d;
  d.kind = DrawKind::Sprite;
  d.center = s.transform().position().xy();
  d.size = s.WorldSize();
  d.rotation = s.transform().rotation();
  d.flip_x = s.FlipX();
  d.flip_y = s.FlipY();
  d.color = s.color;
  d.content = s.picture;
  d.sorting_order = s.sorting_order;
  return d;
}

DrawItem LabelItem(const TextLabel& t) {
  Vec3 scale = t.transform().lossy_scale();
  DrawItem d;
  d.kind = DrawKind::Label;
  // This is the anchor, not the block's centre that WorldBounds derives for culling; whoever draws
  // the item needs the alignment to place the text.
  d.center = t.transform().position().xy();
  d.size = t.EstimatedWorldSize();
  d.rotation = t.transform().rotation();
  d.flip_x = scale.x < 0;
  d.flip_y = scale.y < 0;
  d.color = t.color;
  d.content = t.text;
  d.font_size = t.WorldFontSize();
  d.alignment = ParseTextAlignment(t.alignment);
  d.sorting_order = t.sorting_order;
  return d;
}

void AddWorldItems(Scene& scene, const Rect& view, RenderList& out) {
  // Counts only items that survive culling, in object order and then component order, so numbers
  // have no gaps but can differ between frames.
  std::uint32_t sequence = 0;
  for (auto& o : scene.objects()) {
    if (o->destroyed() || !o->active_in_hierarchy()) continue;
    for (auto& c : o->components()) {
      if (!c->enabled) continue;
      if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
        if (!s->WorldBounds().Overlaps(view)) continue;
        out.items.push_back(SpriteItem(*s));
      } else if (auto* t = dynamic_cast<const TextLabel*>(c.get())) {
        if (!t->WorldBounds().Overlaps(view)) continue;
        out.items.push_back(LabelItem(*t));
      } else {
        continue;
      }
      out.items.back().sequence = sequence++;
    }
  }
  // The sequence tie-break makes an unstable sort stable without a temporary buffer.
  std::sort(out.items.begin(), out.items.end(), [](const DrawItem& a, const DrawItem& b) {
    // Items with (order, sequence) of (1, 0), (0, 1), (1, 2) come out with sequences 1, 0, 2.
    return a.sorting_order != b.sorting_order ? a.sorting_order < b.sorting_order : a.sequence < b.sequence;
  });
}

DrawItem UiItem(DrawKind kind, const Rect& rect, int sorting_order) {
  DrawItem d;
  d.kind = kind;
  d.center = rect.center();
  d.size = {rect.w, rect.h};
  d.sorting_order = sorting_order;
  return d;
}

void AddUiItems(Scene& scene, RenderList& out) {
  CollectCanvases(scene, out.canvases);
  // Starts again at 0 but runs on across canvases, so sequences compare only among UI items, not
  // with world items.
  std::uint32_t sequence = 0;
  for (Canvas* canvas : out.canvases) {
    float scale = canvas->scale();
    int order = canvas->sorting_order;
    WalkCanvas(*canvas, [&](SceneObject& o, const Rect& rect) {
      // On an object with both, the image is added before the text, so the text comes later in the
      // list.
      if (const UiImage* image = o.GetComponent<UiImage>(); image && image->enabled) {
        out.items.push_back(UiImageItem(*image, rect, order));
        out.items.back().sequence = sequence++;
      }
      if (const UiText* text = o.GetComponent<UiText>(); text && text->enabled) {
        out.items.push_back(UiTextItem(*text, rect, scale, order));
        out.items.back().sequence = sequence++;
      }
    });
  }
}

}  // namespace

DrawItem UiImageItem(const UiImage& image, const Rect& rect, int sorting_order) {
  DrawItem d = UiItem(DrawKind::UiImage, rect, sorting_order);
  d.color = image.color;
  d.content = image.picture;
  return d;
}

DrawItem UiTextItem(const UiText& text, const Rect& rect, float canvas_scale, int sorting_order) {
  DrawItem d = UiItem(DrawKind::UiText, rect, sorting_order);
  d.color = text.color;
  d.content = text.text;
  // The rect is used as given, while the font size still has to be scaled: size 20 on a canvas at
  // 1.5 gives 30 pixels.
  d.font_size = text.font_size * canvas_scale;
  d.alignment = ParseTextAlignment(text.alignment);
  return d;
}

void BuildRenderList(Scene& scene, const Camera& camera, RenderList& out) {
  out.items.clear();
  out.view = camera.ViewRect();
  out.background = camera.background_color;
  AddWorldItems(scene, out.view, out);
  // Equals the final item count when no UI follows, leaving an empty UI range.
  out.ui_begin = out.items.size();
  AddUiItems(scene, out);
}

}  // namespace grapnel
