// TimedCalls: operations of components run by name after a delay or repeatedly, in scaled time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"

namespace grapnel {

class Component;
struct OperationInfo;

class TimedCalls {
 public:
  /// `interval` < 0 means once.
  void Schedule(Component& owner, const OperationInfo& op, double due, double interval);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view name) const;
  /// Runs every call due at `now`, earliest first (ties in scheduling order). A repeating call
  /// catches up on missed intervals; one with a zero interval runs once per frame.
  void RunDue(double now);
  std::size_t pending() const { return calls_.size(); }

 private:
  struct Call {
    Ref<Component> owner;
    const OperationInfo* op;
    double due;
    double interval;
    std::uint64_t order;
    bool cancelled = false;
  };
  std::vector<Call> calls_;
  std::uint64_t next_order_ = 0;
};

}  // namespace grapnel
