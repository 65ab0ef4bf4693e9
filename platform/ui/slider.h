// Slider: a UI control holding a value between a minimum and a maximum, set by dragging across it.
#pragma once

#include "platform/event.h"
#include "platform/ref.h"
#include "platform/ui/ui_control.h"

namespace grapnel {

class UiRect;

/// Dragging maps the pointer's x across the slider's rect onto [minValue, maxValue]. When a fill
/// and a handle rect are given, the slider keeps their x anchors at the value's place so the drawn
/// bar follows it.
class Slider : public UiControl {
  GRAPNEL_COMPONENT(Slider)
 public:
  float min_value = 0;
  float max_value = 1;
  /// Set it through SetValue so the event fires and the bar follows.
  float value = 0;
  /// Fired with the new value (a float argument).
  Event on_value_changed;
  /// Optional: stretched from the left to the value's place.
  Ref<UiRect> fill_rect;
  /// Optional: anchored at the value's place.
  Ref<UiRect> handle_rect;

  /// Clamps to the range; fires onValueChanged only when the value changes.
  void SetValue(float v);
  /// The value's place in the range, 0..1.
  float NormalizedValue() const;

  void Awake() override { UpdateBar(); }

 protected:
  void PointerDrag(Vec2 screen_px) override;

 private:
  void UpdateBar();
};

}  // namespace grapnel
