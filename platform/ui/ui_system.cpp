// UiSystem: pointer hit testing, control events, text focus and scripted clicks.
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_walk.h"

namespace grapnel {
namespace {

// Returns the first enabled control on the object. Disabled ones are skipped, so the ancestor
// search in WalkHitTest carries on past them.
UiControl* ControlOn(const SceneObject& object) {
  for (auto& c : object.components())
    if (c->enabled && IsA<UiControl>(*c)) return static_cast<UiControl*>(c.get());
  return nullptr;
}

// Checked again before each event, because the previous handler may have destroyed, hidden or
// disabled the control. It does not look at interactable; clicks test that separately through
// IsInteractive.
bool Alive(const Ref<UiControl>& control) { return control && control->IsActiveAndEnabled(); }

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}
UiSystem::~UiSystem() = default;

UiControl* UiSystem::hovered() const { return hovered_.get(); }
UiControl* UiSystem::pressed() const { return pressed_.get(); }
TextField* UiSystem::focused() const { return focused_.get(); }

// --- Pointer -----------------------------------------------------------------------------------

void UiSystem::HandleInput() {
  RunQueuedActions();
  // Read before the pointer and typing are handled: a Return that ends an edit later in this frame
  // must not also confirm the control under the key focus.
  const bool editing_text = focused_ != nullptr;

  Input& in = engine_.input;
  bool touching = in.touch_count() > 0;
  // A finger down switches to touch mode at once. Leaving it takes pointer movement with the
  // primary neither held nor just released, so a finger's own drag or lift does not count as a
  // mouse.
  if (touching)
    touch_mode_ = true;
  else if (!(in.pointer == last_pointer_) && !in.primary.held && !in.primary.released)
    touch_mode_ = false;  // a mouse moved
  last_pointer_ = in.pointer;
  // A touch pointer exists only while a finger is down; a press implies it is there.
  bool present = !touch_mode_ || touching || in.primary.pressed || in.primary.held;

  bool over_ui = false;
  // Tested once, before this frame's pointer events; press, release and click below all judge by
  // this answer. The Ref lets later steps notice that a handler destroyed the control.
  Ref<UiControl> hit(HitTest(in.pointer, &over_ui));
  if (present) SetHovered(hit.get());

  if (in.primary.pressed) {
    if (UiControl* control = hit.get()) {
      pressed_ = hit;
      in.ConsumePrimaryPress();
      Press(*control);
      if (Alive(hit)) hit->PointerDrag(in.pointer);
    } else {
      // A press that reaches no control ends text editing, even when a blocking image took it.
      // Only a press over UI is withheld from the game.
      Focus(nullptr);
      if (over_ui) in.ConsumePrimaryPress();
    }
  } else if (in.primary.held && Alive(pressed_)) {
    pressed_->PointerDrag(in.pointer);
  }

  if (in.primary.released && pressed_) {
    // pressed_ is cleared before the events go out, so handlers already see no pressed control;
    // the local Ref keeps track of it for the two calls.
    Ref<UiControl> released = pressed_;
    pressed_ = nullptr;
    if (Alive(released)) released->PointerRelease();
    // Pressing A and releasing over B gives A a release but no click, since released and hit
    // differ.
    if (Alive(released) && released == hit && released->IsInteractive()) released->PointerClick();
  }

  // With the finger gone nothing is under the pointer, so the exit follows the release and click
  // above.
  if (touch_mode_ && !touching && !in.primary.held) SetHovered(nullptr);

  EditFocusedText();

  // Keys and a gamepad move a focus of their own over the controls, unless the game plays them.
  const bool keys_for_game = std::exchange(keys_for_game_, false);
  // Keys are withheld if a field was being edited at the start or is focused by now. Confirming on
  // a text field starts an edit that stays open; any other control gets a full click.
  focus_.Update(
      engine_, editing_text || focused_ || keys_for_game, [this](UiControl& c) { return Reachable(c); },
      [this](UiControl& c) {
        if (auto* field = dynamic_cast<TextField*>(&c)) Focus(field);
        else RunActionOn(Action::Click, &c);
      });
}

bool UiSystem::Reachable(UiControl& control) {
  const UiRect* rect = control.object().GetComponent<UiRect>();
  if (!rect) return false;
  bool over_ui = false;
  // A walk made here overwrites the remembered hit test, so the pointer's next test walks again
  // unless it lies at this same centre.
  return HitTest(rect->ScreenRect().center(), &over_ui) == &control;
}

// --- Hit testing ---------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas& canvas) { all_canvases_.push_back(&canvas); }

void UiSystem::RemoveCanvas(Canvas& canvas) {
  all_canvases_.erase(std::remove(all_canvases_.begin(), all_canvases_.end(), &canvas), all_canvases_.end());
}

UiSystem::HitSample UiSystem::SampleOf(const SceneObject& object) {
  HitSample s{};
  s.object = &object;
  s.rect = object.GetComponent<UiRect>();
  s.image = object.GetComponent<UiImage>();
  int controls = 0;
  for (auto& c : object.components()) {
    if (!IsA<UiControl>(*c)) continue;
    // Two controls fit in a sample. A third marks it uncacheable, which makes HitInputsUnchanged
    // fail for as long as this sample is kept.
    if (controls == HitSample::kMaxControls) {
      s.uncacheable = true;
      break;
    }
    s.controls[controls++] = static_cast<const UiControl*>(c.get());
  }
  // Values are read by the same function that later rechecks them, so the two samples differ only
  // if the UI did.
  return Resample(s);
}

UiSystem::HitSample UiSystem::Resample(const HitSample& found) {
  // Starts zeroed, so the fields of an absent rect, image or control compare equal from one
  // reading to the next.
  HitSample s{};
  s.object = found.object;
  s.uncacheable = found.uncacheable;
  if ((s.rect = found.rect)) {
    s.anchor_min = s.rect->anchor_min;
    s.anchor_max = s.rect->anchor_max;
    s.pivot = s.rect->pivot;
    s.anchored_position = s.rect->anchored_position;
    s.size_delta = s.rect->size_delta;
  }
  s.local_scale = s.object->transform.local_scale();
  s.local_rotation = s.object->transform.local_rotation();
  if ((s.image = found.image)) {
    s.image_enabled = s.image->enabled;
    s.image_raycast_target = s.image->raycast_target;
  }
  for (int i = 0; i < HitSample::kMaxControls; ++i)
    if ((s.controls[i] = found.controls[i])) {
      s.control_enabled[i] = s.controls[i]->enabled;
      s.control_interactable[i] = s.controls[i]->interactable;
    }
  return s;
}

void UiSystem::SampleCanvases(std::vector<CanvasSample>& out) const {
  out.clear();
  for (const Canvas* c : all_canvases_) out.push_back({c, c->enabled, c->sorting_order, c->reference_height});
}

bool UiSystem::HitInputsUnchanged(Vec2 p) const {
  // The epoch has to match before any sample is reread: samples hold raw component pointers, and
  // Resample follows them.
  if (!hit_valid_ || !(p == hit_pointer_) || SceneObject::hierarchy_epoch() != hit_epoch_) return false;
  const Resolution& screen = engine_.app.screen;
  if (screen.width != hit_screen_.width || screen.height != hit_screen_.height) return false;
  SampleCanvases(canvas_scratch_);
  if (canvas_scratch_ != hit_canvases_) return false;
  // Rereads every sampled object, not just the one hit, because a change elsewhere could bring
  // something new under the pointer.
  for (const HitSample& s : hit_samples_)
    if (s.uncacheable || !(Resample(s) == s)) return false;
  return true;
}

UiControl* UiSystem::HitTest(Vec2 p, bool* over_ui) {
  if (HitInputsUnchanged(p)) {
    *over_ui = hit_over_ui_;
    return hit_control_.get();
  }
  UiControl* control = WalkHitTest(p, over_ui);
  // From here the inputs of the walk are stored beside its answer; hit_samples_ was already filled
  // during the walk.
  hit_valid_ = true;
  hit_pointer_ = p;
  hit_epoch_ = SceneObject::hierarchy_epoch();
  hit_screen_ = engine_.app.screen;
  SampleCanvases(hit_canvases_);
  hit_control_ = Ref<UiControl>(control);
  hit_over_ui_ = *over_ui;
  return control;
}

UiControl* UiSystem::WalkHitTest(Vec2 p, bool* over_ui) {
  ++hit_tests_;
  *over_ui = false;
  hits_.clear();
  hit_samples_.clear();
  CollectCanvases(engine_.scene(), canvases_);
  for (Canvas* canvas : canvases_) {
    SceneObject* root = &canvas->object();
    WalkCanvas(*canvas, [&](SceneObject& o, const Rect& rect) {
      // A leaf that neither blocks nor answers (a label) cannot change the answer: not sampled.
      HitSample sample = SampleOf(o);
      // Objects with children are sampled even when they take no pointer themselves, since their
      // rect and scale can shift the children's rects.
      if (sample.image || sample.controls[0] || sample.uncacheable || !o.transform.children().empty())
        hit_samples_.push_back(sample);
      const UiImage* image = o.GetComponent<UiImage>();
      bool blocks = image && image->enabled && image->raycast_target;
      const UiControl* control = ControlOn(o);
      // An interactive control is a target even without an image. A control that is not
      // interactable needs a blocking image, its own or a descendant's, to be hit.
      if (blocks || (control && control->IsInteractive())) hits_.push_back({&o, root, rect});
    });
  }
  // Entries are in draw order, so going backwards meets the topmost first, and the first one
  // containing the point decides.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (!it->rect.Contains(p)) continue;
    *over_ui = true;
    // The nearest enabled control at or above what was hit answers, if it is interactable.
    for (SceneObject* o = it->object; o; o = o->transform.parent()) {
      // A control that is not interactable ends the search with null while over_ui stays true: the
      // press is swallowed and does not pass to a control further up or below.
      if (UiControl* control = ControlOn(*o)) return control->IsInteractive() ? control : nullptr;
      if (o == it->canvas_object) break;
    }
    return nullptr;
  }
  return nullptr;
}

void UiSystem::SetHovered(UiControl* control) {
  if (hovered_.get() == control) return;
  Ref<UiControl> previous = hovered_;
  // The new state is stored before the events, so an exit handler asking for hovered() already
  // gets the new control.
  hovered_ = Ref<UiControl>(control);
  if (Alive(previous)) previous->PointerExit();
  Ref<UiControl> next(control);
  if (Alive(next)) next->PointerEnter();
}

void UiSystem::Press(UiControl& control) {
  // Focus may fire another field's onEndEdit, whose listeners can hide or destroy this control
  // before it is pressed.
  Ref<UiControl> ref(&control);
  // The cast yields null for anything but a text field, and that ends the current edit.
  Focus(dynamic_cast<TextField*>(&control));
  if (Alive(ref)) ref->PointerPress();
}

// --- Text focus --------------------------------------------------------------------------------

void UiSystem::Focus(TextField* field) {
  // Pressing the field being edited changes nothing, so its onEndEdit does not fire.
  if (focused_.get() == field) return;
  Ref<TextField> old = focused_;
  focused_ = Ref<TextField>(field);
  // Both focus marks are moved before onEndEdit fires, so its listeners see the new focus and may
  // change it again.
  if (field) field->focused_ = true;
  // A field hidden while focused still ends its edit.
  if (old) {
    old->focused_ = false;
    old->on_end_edit.Fire(Argument(old->text));
  }
}

void UiSystem::EditFocusedText() {
  TextField* field = focused_.get();
  if (!field) return;
  // Text typed in the frame where the field stops being interactive is dropped; onEndEdit carries
  // what was there before.
  if (!field->IsInteractive()) {
    Focus(nullptr);
    return;
  }
  const Input& in = engine_.input;
  // Erasing comes before this frame's typed text: a key press arrives before its text.
  if (in.KeyPressed("backspace") || !in.text_typed.empty()) {
    // Edits go to a copy, so one frame fires onTextChanged at most once: "abc" with backspace and
    // a typed "d" becomes "abd" in a single change.
    std::string edited = field->text;
    if (in.KeyPressed("backspace")) EraseLastCharacter(edited);
    edited += in.text_typed;
    field->SetText(std::move(edited));
  }
  // Comes after SetText, so onEndEdit carries the characters typed in the same frame.
  if (in.KeyPressed("return")) Focus(nullptr);
}

// --- Scripts -----------------------------------------------------------------------------------

UiControl* UiSystem::FindControl(std::string_view path) const {
  SceneObject* object = engine_.scene().Find(path);
  if (!object) return nullptr;
  UiControl* control = ControlOn(*object);
  return control && control->IsInteractive() ? control : nullptr;
}

bool UiSystem::RunAction(Action action, std::string_view path) { return RunActionOn(action, FindControl(path)); }

// Click runs both halves, Hold only the first and Unhold only the second. Neither hovered_ nor
// pressed_ is set, so a scripted hold is not seen by the pointer code. Once a control was found
// the result is true, even if a handler hides it midway.
bool UiSystem::RunActionOn(Action action, UiControl* found) {
  if (!found) return false;
  Ref<UiControl> control(found);
  if (action != Action::Unhold) {
    control->PointerEnter();
    if (Alive(control)) Press(*control);
  }
  if (action != Action::Hold) {
    if (Alive(control)) control->PointerRelease();
    if (action == Action::Click && Alive(control) && control->IsInteractive()) control->PointerClick();
    if (Alive(control)) control->PointerExit();
  }
  return true;
}

const char* UiSystem::ActionName(Action action) {
  switch (action) {
    case Action::Click: return "click";
    case Action::Hold: return "hold";
    case Action::Unhold: return "unhold";
    case Action::Type: return "type";
  }
  return "";
}

bool UiSystem::Type(std::string_view path, std::string text) {
  auto* field = dynamic_cast<TextField*>(FindControl(path));
  if (!field) return false;
  // Focusing can fire another field's onEndEdit, and SetText fires onTextChanged; either may
  // destroy this field, hence the Ref.
  Ref<TextField> ref(field);
  Focus(field);
  if (ref) ref->SetText(std::move(text));
  // If a listener moved the focus to another field, that newer focus is left alone.
  if (focused_ == ref) Focus(nullptr);
  return true;
}

bool UiSystem::Click(std::string_view path) { return RunAction(Action::Click, path); }
bool UiSystem::Hold(std::string_view path) { return RunAction(Action::Hold, path); }
bool UiSystem::Unhold(std::string_view path) { return RunAction(Action::Unhold, path); }

void UiSystem::QueueClick(std::string path, std::string origin) { queue_.push_back({Action::Click, std::move(path), std::move(origin), {}}); }
void UiSystem::QueueHold(std::string path, std::string origin) { queue_.push_back({Action::Hold, std::move(path), std::move(origin), {}}); }
void UiSystem::QueueUnhold(std::string path, std::string origin) { queue_.push_back({Action::Unhold, std::move(path), std::move(origin), {}}); }
void UiSystem::QueueType(std::string path, std::string text, std::string origin) {
  // QueuedAction keeps origin before text, the reverse of this function's parameters. Both are
  // strings, so a mix-up would still compile.
  queue_.push_back({Action::Type, std::move(path), std::move(origin), std::move(text)});
}

void UiSystem::RunQueuedActions() {
  if (queue_.empty()) return;
  // An action's events may queue more; those wait for the next frame.
  std::vector<QueuedAction> due;
  due.swap(queue_);
  for (const QueuedAction& a : due) {
    // The conditional picks which call to make, and its result decides: true moves on, false
    // reports a problem.
    if (a.action == Action::Type ? Type(a.path, a.text) : RunAction(a.action, a.path)) continue;
    // With origin "demo" and path "Menu/Play", a failed click reads "demo: click Menu/Play: no
    // active, interactable control there".
    std::string message = a.origin.empty() ? std::string() : a.origin + ": ";
    message += ActionName(a.action);
    message += " " + a.path + ": no active, interactable control there";
    problems_.push_back(std::move(message));
  }
}

std::vector<std::string> UiSystem::TakeScriptProblems() {
  std::vector<std::string> out;
  // Swapping with an empty vector hands over the messages and clears the list in one step.
  out.swap(problems_);
  return out;
}

}  // namespace grapnel
