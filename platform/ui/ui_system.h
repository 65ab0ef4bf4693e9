// UiSystem: hands the pointer to UI controls before the game sees it, and runs scripted clicks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

  static const char* ActionName(Action action);
  void RunQueuedActions();
  bool RunAction(Action action, std::string_view path);
  /// Runs `action` on a control; false when the control is gone or not interactive.
  bool RunActionOn(Action action, UiControl* found);
  /// The pointer could press `control` now: it is the topmost UI at its centre.
  bool Reachable(UiControl& control);
  UiControl* FindControl(std::string_view path) const;
  /// The control the pointer reaches at `p` (null if none), and whether any UI takes it there.
  UiControl* HitTest(Vec2 p, bool* over_ui);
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
  // Scratch storage reused every frame.
  std::vector<Canvas*> canvases_;
  std::vector<HitEntry> hits_;
};

}  // namespace grapnel
