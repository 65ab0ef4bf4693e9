// InputScript: parsing and frame-by-frame application of scripted input.
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/scripted_run_limits.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/ui/ui_system.h"

namespace grapnel {
namespace {

// Frame start times are sums of the frame delta; an event at exactly a frame's time must not
// slip to the next frame through rounding.
constexpr double kTimeTolerance = 1e-6;
/// More fingers than any device reports; a larger count is a typing slip.
constexpr int kMaxTouches = 10;

}  // namespace

// Reads scripted input from text and plays it into the engine frame by frame. Load reads a file
// and hands it to Parse, which checks each line, turns it into an InputEvent and sorts the events
// by time. ApplyDue then walks them with `next_`, which only moves forward, so an event is applied
// at most once. Keys, pointer and touches change Input directly, while clicks, holds and typing on
// controls are queued on the UiSystem with "LABEL:LINE" to say where they came from.
bool InputScript::Parse(const std::string& text, const std::string& label, InputScript* out, std::string* error) {
  InputScript script;
  script.label_ = label;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Captures `number` by reference, so the message names the line being read. Each failure returns
  // before the final move, which leaves `*out` unchanged.
  auto fail = [&](const std::string& what) {
    if (error) *error = label + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Cut before the words are split, so a comment may follow an event, but no argument can
    // contain a #, not even the text of `type`.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    // Blank and comment-only lines are skipped after being counted, which keeps reported line
    // numbers equal to those in the file.
    if (w.empty()) continue;
    InputEvent e;
    e.line = number;
    if (!ParseNumberIn(w[0], kRunSecondsRange, &e.time))
      return fail("a line starts with a time " + DescribeRange(kRunSecondsRange));
    if (w.size() < 2) return fail("missing event after the time");
    const std::string& name = w[1];
    std::size_t args = w.size() - 2;
    auto need = [&](std::size_t n) { return args == n; };
    // Reads w[2] and w[3], so it may run only once need(2) has held; the caller's `!need(2) ||
    // !point()` keeps that order.
    auto point = [&]() {
      double x, y;
      if (!ParseNumberIn(w[2], kWorldCoordinateRange, &x) || !ParseNumberIn(w[3], kWorldCoordinateRange, &y))
        return false;
      e.point = {static_cast<float>(x), static_cast<float>(y)};
      return true;
    };
    using K = InputEvent::Kind;
    if (name == "key" || name == "key-down" || name == "key-up") {
      if (!need(1)) return fail(name + " takes one key name");
      e.kind = name == "key" ? K::Key : name == "key-down" ? K::KeyDown : K::KeyUp;
      e.text = w[2];
      // Key names are matched in lower case, so `Space` and `space` mean the same key. Taking an
      // unsigned char matters because std::tolower is undefined for most negative values.
      std::transform(e.text.begin(), e.text.end(), e.text.begin(), [](unsigned char c) { return std::tolower(c); });
    } else if (name == "tap" || name == "press" || name == "secondary") {
      if (!need(2) || !point())
        return fail(name + " takes a world point X Y, each " + DescribeRange(kWorldCoordinateRange));
      e.kind = name == "tap" ? K::Tap : name == "press" ? K::Press : K::Secondary;
    } else if (name == "release") {
      if (!need(0)) return fail("release takes nothing");
      e.kind = K::Release;
    } else if (name == "touches") {
      double n;
      // Read as a double and then narrowed: "2.0" passes as 2, 2.5 fails the floor test and 11 is
      // over the limit. The range test also makes the cast to int below well defined.
      if (!need(1) || !ParseFiniteNumber(w[2], &n) || n < 0 || n > kMaxTouches || n != std::floor(n))
        return fail("touches takes a count from 0 to " + std::to_string(kMaxTouches));
      e.kind = K::Touches;
      e.count = static_cast<int>(n);
    } else if (name == "click" || name == "hold" || name == "unhold") {
      if (!need(1)) return fail(name + " takes one control path");
      e.kind = name == "click" ? K::Click : name == "hold" ? K::Hold : K::Unhold;
      e.text = w[2];
    } else if (name == "type") {
      // The text is the rest of the line, words joined by single spaces; it may be empty.
      if (args < 1) return fail("type takes a text field path and a text");
      e.kind = K::Type;
      e.text = w[2];
      // The words of the text start at w[3]: `1.5 type Panel/Name two   words` types "two words",
      // and with nothing after the path `typed` stays empty.
      for (std::size_t i = 3; i < w.size(); ++i) e.typed += (i > 3 ? " " : "") + w[i];
    } else {
      return fail("unknown event '" + name + "'");
    }
    script.events_.push_back(std::move(e));
  }
  // Lines may stand in any order in the file, but ApplyDue stops at the first event not yet due
  // and last_time reads the final one, so both rely on this sort. Stability keeps a press ahead of
  // a release written for the same time.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  *out = std::move(script);
  return true;
}

bool InputScript::Load(const std::string& path, InputScript* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot read the input file";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, out, error);
}

void InputScript::ApplyDue(Engine& engine, double frame_time) {
  Input& input = engine.input;
  // Converted when the event is applied, not when it is parsed, so the point follows wherever the
  // camera is by then. Without a main camera the world point is used as the screen point.
  auto to_screen = [&](Vec2 world) {
    Camera* camera = Camera::Main(engine.scene());
    return camera ? camera->WorldToScreen(Vec3(world)) : world;
  };
  // An event at 0.1 is still due when the summed frame time comes out as 0.09999999. All events
  // due are applied in this one call, so a long frame skips none.
  for (; next_ < events_.size() && events_[next_].time <= frame_time + kTimeTolerance; ++next_) {
    const InputEvent& e = events_[next_];
    using K = InputEvent::Kind;
    switch (e.kind) {
      case K::Key:
        // Press and release land before the same frame; to hold a key across frames a script uses
        // key-down and key-up.
        input.PressKey(e.text);
        input.ReleaseKey(e.text);
        break;
      case K::KeyDown: input.PressKey(e.text); break;
      case K::KeyUp: input.ReleaseKey(e.text); break;
      case K::Tap:
        input.pointer = to_screen(e.point);
        input.PressPrimary();
        input.ReleasePrimary();
        break;
      case K::Press:
        input.pointer = to_screen(e.point);
        input.PressPrimary();
        break;
      case K::Release: input.ReleasePrimary(); break;
      case K::Secondary:
        input.pointer = to_screen(e.point);
        input.PressSecondary();
        input.ReleaseSecondary();
        break;
      case K::Touches:
        // Every touch is put at the current pointer position, so a script controls only how many
        // there are; 0 clears them.
        input.touches.assign(static_cast<std::size_t>(e.count), input.pointer);
        break;
      case K::Type:
        engine.ui().QueueType(e.text, e.typed, label_ + ":" + std::to_string(e.line));
        break;
      case K::Click:
      case K::Hold:
      case K::Unhold: {
        std::string where = label_ + ":" + std::to_string(e.line);
        UiSystem& ui = engine.ui();
        if (e.kind == K::Click) ui.QueueClick(e.text, where);
        if (e.kind == K::Hold) ui.QueueHold(e.text, where);
        if (e.kind == K::Unhold) ui.QueueUnhold(e.text, where);
        break;
      }
    }
  }
}

}  // namespace grapnel
