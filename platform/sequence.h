// Timed sequences: C++20 coroutines that wait in scaled seconds, unscaled seconds, frames or
// until a condition, resumed by the scene once per frame.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

namespace grapnel {

/// What a suspended sequence waits for. The scene turns a fresh wait into an absolute deadline.
struct SequenceWait {
  enum class Kind { None, ScaledSeconds, UnscaledSeconds, NextFrame, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> condition;
};

/// The return type of a sequence routine: `Sequence Player::Dial3() { ...; co_await WaitSeconds(1); }`.
/// Start it with Component::StartSequence, which runs it at once up to its first wait.
class Sequence {
 public:
  struct promise_type {
    SequenceWait wait;
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    /// Suspended at birth so the scene can adopt it before its first step runs.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the scene's sequence runner takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of scaled time (held while the time scale is 0).
inline detail::WaitAwaiter WaitSeconds(double seconds) {
  return {{SequenceWait::Kind::ScaledSeconds, seconds, {}}};
}
/// Waits this many seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitUnscaledSeconds(double seconds) {
  return {{SequenceWait::Kind::UnscaledSeconds, seconds, {}}};
}
/// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() { return {{SequenceWait::Kind::NextFrame, 0, {}}}; }
/// Resumes on the first frame on which `condition` holds (checked once per frame).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{SequenceWait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace grapnel
