// Monkey: drawing random input events and playing them into the engine frame by frame.
#include "app/scripted_run_monkey.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_system.h"

namespace grapnel {
namespace {

/// Mixed into the run's seed so the monkey's draws are a stream of their own, apart from the
/// game's random numbers under the same seed.
constexpr std::uint64_t kMonkeySeedSalt = 0x6d6f6e6b6579ull;
/// Keys the game answers (pull, opening, pause, restart, confirm, cancel, pointer, text editing)
/// and a few it ignores.
constexpr const char* kKeys[] = {"space", "escape", "return", "backspace", "y", "n", "r",
                                 "h",     "g",      "a",      "left",      "up", "f1"};
/// What typing puts in a focused text field: letters, digits, a space and two-byte and
/// three-byte characters.
constexpr const char* kTyped[] = {"a", "Z", "7", " ", "\xc3\xa9", "\xe2\x82\xac"};
/// At most this many touches at once: enough for the zoom gesture.
constexpr int kMaxMonkeyTouches = 3;

enum class Kind { Tap, Press, Release, Drag, Secondary, Touches, Key, KeyDown, KeyUp, Type, Click };
struct Weighted {
  Kind kind;
  int weight;
};
/// How often each event comes, out of the sum: mostly taps and clicks, as a player's hands go.
constexpr Weighted kEventWeights[] = {
    {Kind::Tap, 20},     {Kind::Press, 10}, {Kind::Release, 10}, {Kind::Drag, 8},   {Kind::Secondary, 4},
    {Kind::Touches, 4},  {Kind::Key, 12},   {Kind::KeyDown, 6},  {Kind::KeyUp, 6},  {Kind::Type, 4},
    {Kind::Click, 16}};

/// The control a scripted click on this object's path reaches, as the UI finds it.
const UiControl* FirstEnabledControl(const SceneObject& object) {
  for (auto& c : object.components())
    if (auto* control = dynamic_cast<const UiControl*>(c.get()); control && control->enabled) return control;
  return nullptr;
}

}  // namespace

Monkey::Monkey(std::uint64_t seed, double rate, double start) : random_(seed ^ kMonkeySeedSalt), rate_(rate) {
  next_time_ = start + NextGap();
}

double Monkey::NextGap() {
  // 1 - u / 2^32 is in (0, 1]: a gap is never zero, so time always moves on.
  double u = 1.0 - static_cast<double>(random_.NextU32()) / 4294967296.0;
  return 2.0 * u / rate_;
}

void Monkey::ApplyDue(Engine& engine, double frame_time) {
  while (next_time_ <= frame_time) {
    PlayOne(engine);
    next_time_ += NextGap();
  }
}

void Monkey::PlayOne(Engine& engine) {
  ++events_played_;
  Input& input = engine.input;
  int total = 0;
  for (const Weighted& w : kEventWeights) total += w.weight;
  int pick = random_.Range(0, total);
  Kind kind = kEventWeights[0].kind;
  for (const Weighted& w : kEventWeights) {
    if (pick < w.weight) {
      kind = w.kind;
      break;
    }
    pick -= w.weight;
  }
  auto somewhere = [&] {
    const Resolution& screen = engine.app.screen;
    return Vec2{random_.Range(0.0f, static_cast<float>(screen.width)),
                random_.Range(0.0f, static_cast<float>(screen.height))};
  };
  auto some_key = [&] { return kKeys[random_.Range(0, static_cast<int>(std::size(kKeys)))]; };
  switch (kind) {
    case Kind::Tap:
      input.pointer = somewhere();
      input.PressPrimary();
      input.ReleasePrimary();
      break;
    case Kind::Press:
      input.pointer = somewhere();
      input.PressPrimary();
      break;
    case Kind::Release: input.ReleasePrimary(); break;
    case Kind::Drag: input.pointer = somewhere(); break;
    case Kind::Secondary:
      input.pointer = somewhere();
      input.PressSecondary();
      input.ReleaseSecondary();
      break;
    case Kind::Touches:
      input.touches.assign(static_cast<std::size_t>(random_.Range(0, kMaxMonkeyTouches + 1)), input.pointer);
      break;
    case Kind::Key: {
      const char* key = some_key();
      input.PressKey(key);
      input.ReleaseKey(key);
      break;
    }
    case Kind::KeyDown: input.PressKey(some_key()); break;
    case Kind::KeyUp: input.ReleaseKey(some_key()); break;
    case Kind::Type: input.text_typed += kTyped[random_.Range(0, static_cast<int>(std::size(kTyped)))]; break;
    case Kind::Click:
      if (ClickSomeControl(engine)) {
        ++clicks_queued_;
      } else {
        input.pointer = somewhere();
        input.PressPrimary();
        input.ReleasePrimary();
      }
      break;
  }
}

bool Monkey::ClickSomeControl(Engine& engine) {
  // Only controls a click by path reaches: interactive, the first control on their object, and
  // the object the path finds (a same-named object earlier in the scene would take it).
  Scene& scene = engine.scene();
  std::vector<std::string> paths;
  for (UiControl* control : scene.FindAll<UiControl>()) {
    const SceneObject& object = control->object();
    if (!control->IsInteractive() || FirstEnabledControl(object) != control) continue;
    std::string path = object.Path();
    if (scene.Find(path) == &object) paths.push_back(std::move(path));
  }
  if (paths.empty()) return false;
  engine.ui().QueueClick(std::move(paths[random_.Range(0, static_cast<int>(paths.size()))]), kMonkeyOrigin);
  return true;
}

}  // namespace grapnel
