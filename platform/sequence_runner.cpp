// SequenceRunner: resume loop and wait bookkeeping for timed sequences.
#include "platform/sequence_runner.h"

#include <algorithm>

#include "platform/component.h"
#include "platform/game_time.h"

namespace grapnel {

// Drives coroutines from their first run to their destruction. Start takes over the frame and
// steps it at once; ResumeDue later steps those whose recorded wait has ended. Both finish in
// Collect, which destroys ended frames. Stopping only marks entries, and depth_ holds Collect back
// while a step is on the stack, so indices stay valid during nested calls.
SequenceRunner::~SequenceRunner() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
}

void SequenceRunner::Start(Component& owner, std::string_view name, Sequence routine) {
  Sequence::Handle h = routine.Release();
  if (!h) return;
  entries_.push_back({Ref<Component>(&owner), std::string(name), h});
  Step(entries_.size() - 1);
  Collect();
}

void SequenceRunner::Step(std::size_t index) {
  Sequence::Handle h = entries_[index].handle;
  entries_[index].resuming = true;
  ++depth_;
  Sequence::Innermost(h).resume();  // may start or stop sequences, which may grow `entries_`
  --depth_;
  // Looked up again by index because a nested Start may have reallocated the vector; the index
  // still holds since Collect erases nothing while depth_ is above 0.
  Entry& e = entries_[index];
  e.resuming = false;
  if (h.done()) {
    e.stopped = true;
    return;
  }
  SequenceWait& w = h.promise().wait;
  e.suspended_frame = time_.frame();
  // Counted from the moment of suspension: a 1.5 second wait reached at time 10.0 is due at 11.5.
  if (w.kind == SequenceWait::Kind::ScaledSeconds) e.deadline = time_.time() + w.seconds;
  if (w.kind == SequenceWait::Kind::UnscaledSeconds) e.deadline = time_.unscaled_time() + w.seconds;
}

bool SequenceRunner::WaitIsOver(const Entry& e) const {
  // A sequence that suspended during this frame is not resumed again in it, so even a zero-second
  // wait lasts until a later frame.
  if (e.suspended_frame == time_.frame()) return false;
  const SequenceWait& w = e.handle.promise().wait;
  switch (w.kind) {
    case SequenceWait::Kind::ScaledSeconds: return time_.time() >= e.deadline;
    case SequenceWait::Kind::UnscaledSeconds: return time_.unscaled_time() >= e.deadline;
    case SequenceWait::Kind::Until: return !w.condition || w.condition();
    default: return true;
  }
}

void SequenceRunner::ResumeDue() {
  std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.stopped || !e.owner) continue;
    if (WaitIsOver(e)) Step(i);
  }
  Collect();
}

void SequenceRunner::Stop(const Component& owner, std::string_view name) {
  for (Entry& e : entries_)
    if (e.owner.get() == &owner && e.name == name) e.stopped = true;
  Collect();
}

void SequenceRunner::StopAll(const Component& owner) {
  for (Entry& e : entries_)
    if (e.owner.get() == &owner) e.stopped = true;
  Collect();
}

bool SequenceRunner::IsRunning(const Component& owner, std::string_view name) const {
  for (const Entry& e : entries_)
    if (!e.stopped && e.owner.get() == &owner && e.name == name) return true;
  return false;
}

std::size_t SequenceRunner::running() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void SequenceRunner::Collect() {
  // A frame that is executing cannot be destroyed; it is freed after it suspends.
  if (depth_ > 0) return;
  for (Entry& e : entries_) {
    if (!e.owner) e.stopped = true;
    if (e.stopped && !e.resuming && e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
  }
  // Entries with a cleared handle go; remove_if keeps the others in order, which preserves the
  // start order ResumeDue follows.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }), entries_.end());
}

}  // namespace grapnel
