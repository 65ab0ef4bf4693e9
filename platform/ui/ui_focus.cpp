// UiFocus: choosing the next control by direction, the slider steps, and the ring that marks the
// focused control.
#include "platform/ui/ui_focus.h"

#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace grapnel {
namespace {

constexpr const char* kRingName = "FocusRing";
/// Up and down go to the nearest row ahead, then to the nearest control in it: a pixel sideways
/// counts this much of a pixel ahead. Left and right stay within a row: only controls no further
/// sideways than ahead (45 degrees) count.
constexpr float kSidewaysWeight = 0.3f;
/// A control must lie at least this many pixels ahead to count as being in the direction.
constexpr float kMinAhead = 1;

struct DirectionKey {
  const char* key;
  Vec2 direction;
};
// Screen pixels have their origin at the bottom-left, so up is +y.
constexpr DirectionKey kDirectionKeys[] = {
    {"up", {0, 1}},       {"down", {0, -1}},       {"left", {-1, 0}},       {"right", {1, 0}},
    {"pad up", {0, 1}},   {"pad down", {0, -1}},   {"pad left", {-1, 0}},   {"pad right", {1, 0}},
};
constexpr const char* kConfirmKeys[] = {"return", "pad a"};

UiControl* ControlOf(SceneObject& object) {
  for (auto& c : object.components())
    if (auto* control = dynamic_cast<UiControl*>(c.get()); control && control->enabled) return control;
  return nullptr;
}

Vec2 CenterOf(const UiControl& control) {
  const UiRect* rect = control.object().GetComponent<UiRect>();
  return rect ? rect->ScreenRect().center() : Vec2{};
}

}  // namespace

Vec2 UiFocus::PressedDirection(const Input& input) {
  for (const DirectionKey& k : kDirectionKeys)
    if (input.KeyPressed(k.key)) return k.direction;
  return {};
}

bool UiFocus::ConfirmPressed(const Input& input) {
  for (const char* key : kConfirmKeys)
    if (input.KeyPressed(key)) return true;
  return false;
}

UiControl* UiFocus::focused() const { return focused_.get(); }

SceneObject* UiFocus::ring() const { return focused_ ? ring_.get() : nullptr; }

void UiFocus::Update(Engine& engine, bool editing_text, const ReachableFn& reachable, const ActivateFn& activate) {
  // 1. A control that went away, or can no longer be used, loses the focus.
  if (focused_ && !focused_->IsInteractive()) MoveTo(nullptr, engine);
  if (editing_text) return;

  const Input& input = engine.input;
  Vec2 direction = PressedDirection(input);
  bool moved = direction.x != 0 || direction.y != 0;

  // 2. A direction: show the focus, step a slider, or move to the nearest control that way.
  if (moved) {
    auto* slider = dynamic_cast<Slider*>(focused_.get());
    if (!focused_ || !reachable(*focused_)) {
      MoveTo(First(engine, reachable), engine);
    } else if (slider && direction.x != 0) {
      slider->SetValue(slider->value + direction.x * kSliderStep * (slider->max_value - slider->min_value));
    } else if (UiControl* next = Nearest(engine, direction, reachable)) {
      MoveTo(next, engine);
    }
  }

  // 3. Confirm presses the focused control.
  if (!moved && focused_ && ConfirmPressed(input) && reachable(*focused_)) {
    Ref<UiControl> control = focused_;
    activate(*control);
  }

  // 4. The ring follows the focus (its control may have changed size or been rebuilt).
  PlaceRing(engine);
}

void UiFocus::MoveTo(UiControl* control, Engine& engine) {
  focused_ = Ref<UiControl>(control);
  PlaceRing(engine);
}

void UiFocus::PlaceRing(Engine& engine) {
  if (!focused_) {
    if (ring_) ring_->SetActive(false);
    return;
  }
  SceneObject& target = focused_->object();
  if (!ring_) {
    SceneObject* ring = engine.scene().CreateObject(kRingName, &target);
    auto* rect = ring->AddComponent<UiRect>();
    rect->anchor_min = {0, 0};
    rect->anchor_max = {1, 1};
    rect->size_delta = {2 * kRingMargin, 2 * kRingMargin};
    auto* image = ring->AddComponent<UiImage>();
    image->picture = kRingPicture;
    image->raycast_target = false;
    ring_ = Ref<SceneObject>(ring);
  }
  // Made last among the control's children, the ring is drawn over the control and its label.
  if (ring_->transform.parent() != &target) ring_->transform.SetParent(&target, false);
  ring_->SetActive(true);
}

UiControl* UiFocus::First(Engine& engine, const ReachableFn& reachable) const {
  for (const auto& object : engine.scene().objects()) {
    if (object->destroyed() || !object->active_in_hierarchy()) continue;
    UiControl* control = ControlOf(*object);
    if (control && control->IsInteractive() && reachable(*control)) return control;
  }
  return nullptr;
}

UiControl* UiFocus::Nearest(Engine& engine, Vec2 direction, const ReachableFn& reachable) const {
  Vec2 from = CenterOf(*focused_);
  UiControl* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (const auto& object : engine.scene().objects()) {
    if (object->destroyed() || !object->active_in_hierarchy()) continue;
    UiControl* control = ControlOf(*object);
    if (!control || control == focused_.get() || !control->IsInteractive()) continue;
    Vec2 to = CenterOf(*control);
    float dx = to.x - from.x, dy = to.y - from.y;
    float ahead = dx * direction.x + dy * direction.y;
    if (ahead < kMinAhead) continue;
    float sideways = std::fabs(dx * direction.y - dy * direction.x);
    if (direction.x != 0 && sideways > ahead) continue;
    float score = ahead + kSidewaysWeight * sideways;
    if (score < best_score && reachable(*control)) {
      best = control;
      best_score = score;
    }
  }
  return best;
}

}  // namespace grapnel
