// Timed sequences: C++20 coroutines that wait in scaled seconds, unscaled seconds, frames or
// until a condition, resumed by the scene once per frame.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "platform/sequence_frame_pool.h"

namespace grapnel {

/// What a suspended sequence waits for. The scene turns a fresh wait into an absolute deadline.
struct SequenceWait {
  enum class Kind { None, ScaledSeconds, UnscaledSeconds, NextFrame, Until };
  Kind kind = Kind::None;
  double seconds = 0;
  std::function<bool()> condition;
};

/// The return type of a sequence routine: `Sequence Player::Dial3() { ...; co_await WaitSeconds(1); }`.
/// Start it with Component::StartSequence, which runs it at once up to its first wait. Inside a
/// sequence, `co_await Child(...)` runs another routine as a part of it: the child starts at once,
/// its waits are the sequence's waits, the parent goes on when it ends, and stopping the
/// sequence stops the child with it.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    /// The wait of the whole sequence; kept in its outermost routine, whichever child set it.
    SequenceWait wait;
    /// In a child: the routine that awaits it, and the outermost one.
    Handle continuation;
    Handle root;
    /// In the outermost routine: the innermost child now running (empty: the routine itself).
    Handle leaf;

    /// Frames come from the recycling pool: a running fight starts sequences without the heap.
    static void* operator new(std::size_t size) { return sequence_frame_pool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { sequence_frame_pool::Free(frame, size); }

    promise_type& RootPromise() { return root ? root.promise() : *this; }
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    /// Suspended at birth so the scene can adopt it (or the awaiting parent start it).
    std::suspend_always initial_suspend() noexcept { return {}; }
    /// A child hands control back to its parent; the outermost routine stays suspended.
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept {
        promise_type& p = h.promise();
        if (!p.continuation) return std::noop_coroutine();
        p.RootPromise().leaf = p.continuation == p.root ? Handle{} : p.continuation;
        return p.continuation;
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }
  };

  /// Awaiting a child routine: it runs at once inside the awaiting sequence.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
      promise_type& p = child.promise();
      p.continuation = parent;
      p.root = parent.promise().root ? parent.promise().root : parent;
      p.root.promise().leaf = child;
      return child;
    }
    void await_resume() const noexcept {}
  };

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
  /// Destroys the routine's frame, and with it any child it is awaiting.
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// `co_await Child()`: the child's frame lives in this temporary until the parent goes on.
  ChildAwaiter operator co_await() && noexcept { return {handle_}; }

  /// Gives up ownership of the coroutine frame (the scene's sequence runner takes it).
  Handle Release() { return std::exchange(handle_, {}); }

  /// The routine to resume for an outermost routine: its innermost running child, or itself.
  static Handle Innermost(Handle root) { return root.promise().leaf ? root.promise().leaf : root; }

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept { h.promise().RootPromise().wait = std::move(wait); }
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
