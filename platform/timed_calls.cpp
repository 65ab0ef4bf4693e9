// TimedCalls: a small due-ordered list; the game has few pending calls at a time.
#include "platform/timed_calls.h"

#include <algorithm>

#include "platform/class_info.h"
#include "platform/component.h"

namespace grapnel {

void TimedCalls::Schedule(Component& owner, const OperationInfo& op, double due, double interval) {
  calls_.push_back({Ref<Component>(&owner), &op, due, interval, next_order_++});
}

void TimedCalls::Cancel(const Component& owner, std::string_view name) {
  for (Call& c : calls_)
    if (c.owner.get() == &owner && c.op->name == name) c.cancelled = true;
}

void TimedCalls::CancelAll(const Component& owner) {
  for (Call& c : calls_)
    if (c.owner.get() == &owner) c.cancelled = true;
}

bool TimedCalls::IsPending(const Component& owner, std::string_view name) const {
  for (const Call& c : calls_)
    if (!c.cancelled && c.owner.get() == &owner && c.op->name == name) return true;
  return false;
}

void TimedCalls::RunDue(double now) {
  std::vector<std::uint64_t> ran_zero_interval;
  for (;;) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const Call& c) { return c.cancelled || !c.owner; }),
                 calls_.end());
    // The earliest due call, ties broken by scheduling order.
    Call* next = nullptr;
    for (Call& c : calls_) {
      if (c.due > now) continue;
      if (c.interval == 0 && std::find(ran_zero_interval.begin(), ran_zero_interval.end(), c.order) != ran_zero_interval.end())
        continue;
      if (!next || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
    }
    if (!next) return;
    Component* owner = next->owner.get();
    const OperationInfo* op = next->op;
    if (next->interval < 0) {
      next->cancelled = true;
    } else {
      if (next->interval == 0) ran_zero_interval.push_back(next->order);
      next->due += next->interval;
    }
    // The call may schedule or cancel others; `next` is not used after this.
    op->call(*owner, {});
  }
}

}  // namespace grapnel
