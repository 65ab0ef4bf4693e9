// InputScript: scripted input, one event a line ("TIME EVENT ARGS"), fed to the engine frame by
// frame; the headless runner and the windowed replay use the same script the same way.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace grapnel {

class Engine;

struct InputEvent {
  enum class Kind { Key, KeyDown, KeyUp, Tap, Press, Release, Secondary, Touches, Click, Hold, Unhold, Type };
  double time = 0;
  Kind kind = Kind::Key;
  std::string text;  // key name or control path
  std::string typed;  // the text of a `type` event
  Vec2 point{};      // world point
  int count = 0;     // touches
  int line = 0;
};

class InputScript {
 public:
  /// Parses the whole script; a malformed line is refused with "FILE:LINE: problem".
  static bool Parse(const std::string& text, const std::string& label, InputScript* out, std::string* error);
  static bool Load(const std::string& path, InputScript* out, std::string* error);

  /// Applies every event due by `frame_time` (unscaled seconds at the start of the frame) to the
  /// engine's input and UI queue. Call after Input::BeginFrame and before Engine::Frame. A control
  /// path the scene lacks is reported by UiSystem::TakeScriptProblems once the frame has run.
  void ApplyDue(Engine& engine, double frame_time);
  double last_time() const { return events_.empty() ? 0 : events_.back().time; }
  /// Every event in time order (a stable sort keeps the file's order within one time).
  const std::vector<InputEvent>& events() const { return events_; }
  bool empty() const { return events_.empty(); }

 private:
  std::vector<InputEvent> events_;
  std::size_t next_ = 0;
  std::string label_;
};

}  // namespace grapnel
