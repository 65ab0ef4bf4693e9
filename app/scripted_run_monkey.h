// Monkey: random play for `grapnel sim --monkey`: taps, presses, releases, drags, keys, typing
// and clicks on the controls present at that moment, all drawn from the run's seed, to shake out
// crashes and to reproduce them from one command line.
#pragma once

#include <cstdint>

#include "platform/random.h"

namespace grapnel {

class Engine;

/// The origin of the monkey's queued clicks in UI problems: a click on a control that an earlier
/// action of the same frame closed is dropped, not a fault of the run.
inline constexpr const char* kMonkeyOrigin = "monkey";

class Monkey {
 public:
  /// `rate`: events a second on average, from just after `start` (seconds). The same seed, rate
  /// and start give the same events on the same frames, so a run replays exactly.
  Monkey(std::uint64_t seed, double rate, double start = 0);

  /// Plays every event due by `frame_time` (unscaled seconds at the start of the frame) into the
  /// engine's input and UI queue. Call after Input::BeginFrame and before Engine::Frame, as
  /// InputScript::ApplyDue; the script's events of the frame may come first.
  void ApplyDue(Engine& engine, double frame_time);

  /// Events played so far, and of those the clicks queued on controls.
  std::uint64_t events_played() const { return events_played_; }
  std::uint64_t clicks_queued() const { return clicks_queued_; }

 private:
  void PlayOne(Engine& engine);
  /// Queues a click on a control drawn from those present; false when there is none.
  bool ClickSomeControl(Engine& engine);
  /// A time in (0, 2 / rate]: the gaps average 1 / rate.
  double NextGap();

  Random random_;
  double rate_;
  double next_time_;
  std::uint64_t events_played_ = 0;
  std::uint64_t clicks_queued_ = 0;
};

}  // namespace grapnel
