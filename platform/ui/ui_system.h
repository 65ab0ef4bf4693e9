// UiSystem: hands the pointer to UI controls before the game sees it, and runs scripted clicks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/render/rect.h"
#include "platform/ui/ui_focus.h"

namespace grapnel {

class Canvas;
class Engine;
class SceneObject;
class TextField;
class UiControl;
class UiImage;
class UiRect;

/// The pointer reaches the topmost UI under it: higher canvas sortingOrder first, then whatever
/// draws later in hierarchy order. A raycast-target UiImage stops it, whether or not a control lies
/// below; the press then goes to the nearest enabled control on that object or its ancestors (if
/// interactable). A press taken by the UI is consumed from Input, so the game never sees it as a tap.
class UiSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// Frame phase 1: queued script actions first, then hover enter/exit, press (consumed when over
  /// UI), drag, release and click, then typing into the focused text field.
  void HandleInput();

  // Script entry points, by object path as Scene::Find takes it ("Canvas/InfoScreen/Play"). Each is
  // false, and does nothing, when the path names no active, interactable control.
  /// Enter, press, release, click, exit, in that order (an event that hides the control ends it).
  bool Click(std::string_view path);
  /// Enter and press.
  bool Hold(std::string_view path);
  /// Release and exit, without a click.
  bool Unhold(std::string_view path);
  /// Types into the text field at `path` as a player would: focus, the whole text replaced by
  /// `text` (onTextChanged), focus ended (onEndEdit). False, doing nothing, when no active,
  /// interactable text field is there.
  bool Type(std::string_view path, std::string text);

  /// Runs the action in phase 1 of the next frame. `origin` (an input file line, say) prefixes the
  /// problem reported when the path names no control.
  void QueueClick(std::string path, std::string origin = {});
  void QueueHold(std::string path, std::string origin = {});
  void QueueUnhold(std::string path, std::string origin = {});
  void QueueType(std::string path, std::string text, std::string origin = {});
  /// One message per queued action that found no control since the last call; clears them.
  std::vector<std::string> TakeScriptProblems();

  /// The control under the pointer, the one pressed and not yet released, the focused text field.
  UiControl* hovered() const;
  UiControl* pressed() const;
  TextField* focused() const;
  /// The focus moved by the arrow keys and a gamepad.
  const UiFocus& focus() const { return focus_; }
  /// The game plays the arrow keys, the pad and Return itself in the next frame (a puzzle board):
  /// the focus neither moves nor presses then. Asked again every frame it is wanted, so it ends
  /// by itself when its asker goes.
  void HoldKeysForGame() { keys_for_game_ = true; }

  /// Every canvas component that exists, templates' included, in the order they were attached.
  const std::vector<Canvas*>& canvases() const { return all_canvases_; }
  /// Called by Canvas when attached to an object and when destroyed.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  /// How many pointer hit tests have run (a test measures that an idle frame runs none).
  std::uint64_t hit_tests() const { return hit_tests_; }

 private:
  enum class Action { Click, Hold, Unhold, Type };
  struct QueuedAction {
    Action action;
    std::string path;
    std::string origin;
    std::string text;  // typed text
  };
  /// A UI object that takes the pointer, in draw order.
  struct HitEntry {
    SceneObject* object;
    SceneObject* canvas_object;
    Rect rect;
  };
  /// What the hit test read from one UI object it walked: while every sample still holds (and the
  /// hierarchy, screen and canvases are as they were), the same pointer gets the same answer. The
  /// components are found once, when sampled during a walk; a change of the object's components
  /// changes the hierarchy epoch.
  struct HitSample {
    static constexpr int kMaxControls = 2;
    const SceneObject* object;
    const UiRect* rect;
    Vec2 anchor_min, anchor_max, pivot, anchored_position, size_delta;
    Vec3 local_scale, local_rotation;
    const UiImage* image;
    bool image_enabled, image_raycast_target;
    const UiControl* controls[kMaxControls];
    bool control_enabled[kMaxControls], control_interactable[kMaxControls];
    /// More controls on the object than a sample holds: walked every time.
    bool uncacheable;
    bool operator==(const HitSample&) const = default;
  };
  struct CanvasSample {
    const Canvas* canvas;
    bool enabled;
    int sorting_order;
    float reference_height;
    bool operator==(const CanvasSample&) const = default;
  };

  static const char* ActionName(Action action);
  void RunQueuedActions();
  bool RunAction(Action action, std::string_view path);
  /// Runs `action` on a control; false when the control is gone or not interactive.
  bool RunActionOn(Action action, UiControl* found);
  /// The pointer could press `control` now: it is the topmost UI at its centre.
  bool Reachable(UiControl& control);
  UiControl* FindControl(std::string_view path) const;
  /// The control the pointer reaches at `p` (null if none), and whether any UI takes it there.
  /// Walks the UI only when the pointer moved or the UI changed since the last walk.
  UiControl* HitTest(Vec2 p, bool* over_ui);
  UiControl* WalkHitTest(Vec2 p, bool* over_ui);
  bool HitInputsUnchanged(Vec2 p) const;
  /// Finds the object's UI components and reads them.
  static HitSample SampleOf(const SceneObject& object);
  /// Reads the same components again, as they are now.
  static HitSample Resample(const HitSample& sample);
  void SampleCanvases(std::vector<CanvasSample>& out) const;
  void SetHovered(UiControl* control);
  /// Moves the focus (a press on a text field focuses it, any other press ends it), then presses.
  void Press(UiControl& control);
  void Focus(TextField* field);
  void EditFocusedText();

  Engine& engine_;
  Ref<UiControl> hovered_;
  Ref<UiControl> pressed_;
  Ref<TextField> focused_;
  /// The last pointer input came from a touch: the pointer is present only while touching.
  bool touch_mode_ = false;
  Vec2 last_pointer_{};
  std::vector<QueuedAction> queue_;
  std::vector<std::string> problems_;
  UiFocus focus_;
  bool keys_for_game_ = false;
  std::vector<Canvas*> all_canvases_;
  // Scratch storage reused every frame.
  std::vector<Canvas*> canvases_;
  std::vector<HitEntry> hits_;
  // The last walk: its inputs and its answer.
  bool hit_valid_ = false;
  Vec2 hit_pointer_{};
  std::uint64_t hit_epoch_ = 0;
  Resolution hit_screen_{};
  std::vector<HitSample> hit_samples_;
  std::vector<CanvasSample> hit_canvases_;
  mutable std::vector<CanvasSample> canvas_scratch_;
  Ref<UiControl> hit_control_;
  bool hit_over_ui_ = false;
  std::uint64_t hit_tests_ = 0;
};

}  // namespace grapnel
