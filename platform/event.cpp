// Event: runs a control's bindings.
#include "platform/event.h"

#include "platform/component.h"

namespace grapnel {

void Event::Fire(const Argument& dynamic) const {
  // Copy first: an operation may change the control that owns this event.
  std::vector<Binding> copy = bindings;
  for (const Binding& b : copy) {
    Component* target = b.target.get();
    if (!target) continue;
    bool has_own = !std::holds_alternative<std::monostate>(b.argument);
    target->CallOperation(b.operation, has_own ? b.argument : dynamic);
  }
}

}  // namespace grapnel
