// Fuzz target: any text as an input file. A refused file names its line; an accepted one holds
// events in time order, each within the ranges that keep a run finite and its points finite.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"
#include "app/scripted_run_limits.h"

namespace {

constexpr const char* kLabel = "fuzzed.input";

bool InRange(double value, const grapnel::NumberRange& range) { return value >= range.min && value <= range.max; }

bool Sane(const grapnel::InputEvent& e) {
  using K = grapnel::InputEvent::Kind;
  if (!InRange(e.time, grapnel::kRunSecondsRange) || e.line < 1) return false;
  switch (e.kind) {
    case K::Tap:
    case K::Press:
    case K::Secondary:
      return InRange(e.point.x, grapnel::kWorldCoordinateRange) && InRange(e.point.y, grapnel::kWorldCoordinateRange);
    case K::Touches: return e.count >= 0;
    case K::Key:
    case K::KeyDown:
    case K::KeyUp:
    case K::Click:
    case K::Hold:
    case K::Unhold: return !e.text.empty();
    case K::Release: return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  grapnel::InputScript script;
  std::string error;
  if (!grapnel::InputScript::Parse(text, kLabel, &script, &error)) {
    // "fuzzed.input:LINE: problem"
    const std::string prefix = std::string(kLabel) + ":";
    if (error.rfind(prefix, 0) != 0 || error.size() <= prefix.size() || !std::isdigit(static_cast<unsigned char>(error[prefix.size()])))
      std::abort();
    return 0;
  }
  double previous = 0;
  for (const grapnel::InputEvent& e : script.events()) {
    if (!Sane(e) || e.time < previous) std::abort();
    previous = e.time;
  }
  if (!InRange(script.last_time(), grapnel::kRunSecondsRange)) std::abort();
  return 0;
}
