// SequenceRunner: owns running timed sequences and resumes them once per frame in start order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"
#include "platform/sequence.h"

namespace grapnel {

class Component;
class GameTime;

class SequenceRunner {
 public:
  explicit SequenceRunner(const GameTime& time) : time_(time) {}
  ~SequenceRunner();

  /// Adopts the routine and runs it at once up to its first wait.
  void Start(Component& owner, std::string_view name, Sequence routine);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  bool IsRunning(const Component& owner, std::string_view name) const;
  /// Resumes every sequence whose wait is over, in start order; those started during this pass
  /// have already run to their first wait and are left for the next frame.
  void ResumeDue();
  std::size_t running() const;

 private:
  struct Entry {
    Ref<Component> owner;
    std::string name;
    Sequence::Handle handle;
    double deadline = 0;  // for timed waits: scaled or unscaled clock
    std::uint64_t suspended_frame = 0;
    bool stopped = false;
    bool resuming = false;
  };
  /// Runs one entry until its next wait or its end, then records the wait.
  void Step(std::size_t index);
  bool WaitIsOver(const Entry& e) const;
  void Collect();

  const GameTime& time_;
  std::vector<Entry> entries_;
  int depth_ = 0;  // >0 while a sequence is being resumed; finished frames are freed afterwards
};

}  // namespace grapnel
