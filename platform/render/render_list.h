// Render list: what one frame draws, in order, as plain data for a front end.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/render/rect.h"
#include "platform/render/text_alignment.h"

namespace grapnel {

class Camera;
class Canvas;
class Scene;
class UiImage;
class UiText;

enum class DrawKind : std::uint8_t { Sprite, Label, UiImage, UiText };

/// True for UI items, whose geometry is in screen pixels (origin bottom-left) rather than world units.
inline bool IsScreenSpace(DrawKind kind) { return kind == DrawKind::UiImage || kind == DrawKind::UiText; }

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  /// Pictures: the centre. Labels: the anchor point (left end, middle or right end of the text
  /// block by `alignment`, vertically centred). UI items: the centre of the UI rect.
  Vec2 center{};
  /// Pictures and UI items: the drawn size. Labels: a generous estimate (no font metrics headless).
  Vec2 size{};
  /// Degrees, counter-clockwise.
  float rotation = 0;
  bool flip_x = false;
  bool flip_y = false;
  Color color;
  /// A picture's name (empty for a UI image: a plain rectangle) or the text. Views into the
  /// component's field: valid only until the scene runs again.
  std::string_view content;
  /// Text line height: world units for labels, screen pixels for UI text.
  float font_size = 0;
  TextAlignment alignment = TextAlignment::Left;
  /// World items: the sortingOrder. UI items: their canvas's sortingOrder.
  int sorting_order = 0;
  /// Creation order (world) or hierarchy order (UI); breaks ties so sorting is stable.
  std::uint32_t sequence = 0;
};

struct RenderList {
  /// World items first (sorted, culled), then UI items from `ui_begin` on, canvas by canvas.
  std::vector<DrawItem> items;
  std::size_t ui_begin = 0;
  /// The camera's world view and background colour.
  Rect view;
  Color background;
  /// Scratch storage reused every frame.
  std::vector<Canvas*> canvases;
};

/// The draw item of a UI image or text filling `rect` on a canvas drawn at `canvas_scale` with
/// `sorting_order`; the caller numbers its `sequence`.
DrawItem UiImageItem(const UiImage& image, const Rect& rect, int sorting_order);
DrawItem UiTextItem(const UiText& text, const Rect& rect, float canvas_scale, int sorting_order);

/// Refills `out` for `camera`: enabled sprites and labels of active objects that overlap the view,
/// sorted by sortingOrder (creation order among equals), then the UI of each enabled canvas in
/// canvas order, parents before children. Reuses `out`'s storage, so a warm list allocates nothing.
void BuildRenderList(Scene& scene, const Camera& camera, RenderList& out);

}  // namespace grapnel
