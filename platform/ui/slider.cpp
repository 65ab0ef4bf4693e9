// Slider: clamping, dragging and the bar's anchors.
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/ui/ui_rect.h"

namespace grapnel {

// Dragging and direct calls both go through SetValue, which clamps, stores, moves the bar's
// anchors and then fires the event, so listeners find the bar already in step. An unchanged value
// stops early and does neither.
void Slider::Describe(ClassBuilder<Slider>& d) {
  d.Field("interactable", static_cast<bool Slider::*>(&UiControl::interactable))
      .Field("minValue", &Slider::min_value)
      .Field("maxValue", &Slider::max_value)
      .Field("value", &Slider::value)
      .Field("onValueChanged", &Slider::on_value_changed)
      .Field("fillRect", &Slider::fill_rect)
      .Field("handleRect", &Slider::handle_rect);
  GRAPNEL_OPERATIONS(d, SetValue);
}

void Slider::SetValue(float v) {
  // std::clamp needs its bounds in order, and min_value may be the larger for a reversed slider.
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  v = std::clamp(v, lo, hi);
  if (v == value) return;
  value = v;
  UpdateBar();
  on_value_changed.Fire(Argument(value));
}

float Slider::NormalizedValue() const {
  float range = max_value - min_value;
  // Reversed ranges work too: min 10, max 0, value 4 gives -6 / -10 = 0.6.
  return range == 0 ? 0 : std::clamp((value - min_value) / range, 0.0f, 1.0f);
}

void Slider::PointerDrag(Vec2 screen_px) {
  const UiRect* rect = GetComponent<UiRect>();
  if (!rect) return;
  Rect r = rect->ScreenRect();
  if (r.w <= 0) return;
  float t = std::clamp((screen_px.x - r.x) / r.w, 0.0f, 1.0f);
  SetValue(min_value + (max_value - min_value) * t);
}

void Slider::UpdateBar() {
  float t = NormalizedValue();
  if (UiRect* fill = fill_rect.get()) fill->anchor_max.x = t;
  if (UiRect* handle = handle_rect.get()) handle->anchor_min.x = handle->anchor_max.x = t;
}

}  // namespace grapnel
