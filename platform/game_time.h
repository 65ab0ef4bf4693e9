// Frame time: scaled and unscaled deltas, the time scale, and the clocks they advance.
#pragma once

#include <cstdint>

namespace grapnel {

class GameTime {
 public:
  /// Scaled seconds of this frame: the unscaled delta times the time scale.
  float delta() const { return delta_; }
  float unscaled_delta() const { return unscaled_delta_; }
  float scale() const { return scale_; }
  /// At 0 every scaled wait, timed call, physics step and scaled movement holds.
  void set_scale(float s) { scale_ = s < 0 ? 0 : s; }
  /// Scaled and unscaled seconds since the run began.
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  std::uint64_t frame() const { return frame_; }

  /// Starts a frame of `unscaled_seconds`; called by the engine only.
  void BeginFrame(float unscaled_seconds) {
    ++frame_;
    unscaled_delta_ = unscaled_seconds;
    delta_ = unscaled_seconds * scale_;
    unscaled_time_ += unscaled_seconds;
    time_ += delta_;
  }

 private:
  float delta_ = 0, unscaled_delta_ = 0, scale_ = 1;
  double time_ = 0, unscaled_time_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace grapnel
