// UiFocus: a focus that the arrow keys or a gamepad move over the UI controls, for play without a
// pointer; the focused control wears a ring and is pressed with Return or the pad's A.
#pragma once

#include <functional>
#include <string_view>

#include "platform/math.h"
#include "platform/ref.h"

namespace grapnel {

class Engine;
class Input;
class SceneObject;
class UiControl;

/// The focus appears with the first direction pressed (on the first control the pointer could
/// reach, in hierarchy order) and then moves to the nearest reachable control in the pressed
/// direction. Left and right change a focused slider's value instead. A control that is hidden,
/// disabled or not interactable loses the focus. Nothing happens until a direction is pressed, so
/// a player with a mouse or a finger never sees it.
class UiFocus {
 public:
  /// The ring's picture (nine-sliced) and how far it stands out of the control, in pixels at the
  /// canvas's reference size.
  static constexpr const char* kRingPicture = "ui_focus_ring";
  static constexpr float kRingMargin = 10;
  /// One press of left or right moves a slider by this share of its range.
  static constexpr float kSliderStep = 0.1f;

  /// Whether the pointer could press the control now (the topmost UI at its centre).
  using ReachableFn = std::function<bool(UiControl&)>;
  /// Presses the control as a click would.
  using ActivateFn = std::function<void(UiControl&)>;

  /// Once a frame, after the pointer and typing. `editing_text`: a text field had the keyboard at
  /// the frame's start (its Return and arrows are its own).
  void Update(Engine& engine, bool editing_text, const ReachableFn& reachable, const ActivateFn& activate);
  UiControl* focused() const;
  /// The ring object while it is shown (under the focused control), else null.
  SceneObject* ring() const;

  /// Direction keys: the arrows and the pad's d-pad or stick ("pad up"...).
  static Vec2 PressedDirection(const Input& input);
  static bool ConfirmPressed(const Input& input);

 private:
  void MoveTo(UiControl* control, Engine& engine);
  void PlaceRing(Engine& engine);
  UiControl* Nearest(Engine& engine, Vec2 direction, const ReachableFn& reachable) const;
  UiControl* First(Engine& engine, const ReachableFn& reachable) const;

  Ref<UiControl> focused_;
  Ref<SceneObject> ring_;
};

}  // namespace grapnel
