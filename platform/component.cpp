// Component: timed calls and sequences addressed by operation name.
#include "platform/component.h"

#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {
namespace {
// Gives components their timed calls, sequences and by-name operations. RequireOperation resolves
// a name against the class description and throws if it is missing or of the wrong kind; the
// scene's timed_calls and sequences then keep the pending work, keyed by component. Nearly
// everything here goes through object_, so the component must be attached to an object first.
const OperationInfo& RequireOperation(const Component& c, std::string_view name, bool sequence) {
  const OperationInfo* op = c.info().FindOperation(name);
  if (!op || op->is_sequence != sequence)
    throw std::invalid_argument(c.info().name + " has no " + (sequence ? "sequence " : "operation ") + std::string(name));
  return *op;
}
}  // namespace

namespace detail {
std::size_t ComponentClassIndex(const Component& component) {
  // Index 0 is kept for a component not attached yet.
  static std::unordered_map<std::type_index, std::size_t> indices;
  // The size is read before insertion, so the first class gets 1 and a class seen before keeps its
  // index.
  auto [it, added] = indices.try_emplace(std::type_index(typeid(component)), indices.size() + 1);
  return it->second;
}

std::size_t NextQueriedTypeIndex() {
  static std::size_t next = 0;
  return next++;
}
}  // namespace detail

// The anchor is shared and can outlive the component; clearing its target in the destructor lets
// remaining holders see null instead of a dangling pointer.
Component::Component() : anchor_(std::make_shared<Anchor>()) { anchor_->target = this; }
Component::~Component() { anchor_->target = nullptr; }

Transform& Component::transform() const { return object_->transform; }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->scene().engine(); }
bool Component::IsActiveAndEnabled() const { return enabled && object_->active_in_hierarchy(); }

void Component::Invoke(std::string_view operation, float delay) {
  // Due times are absolute: at engine time 10, a delay of 2 schedules for 12.
  scene().timed_calls().Schedule(*this, RequireOperation(*this, operation, false), engine().time.time() + delay, -1);
}

void Component::InvokeRepeating(std::string_view operation, float first_delay, float interval) {
  // A negative interval is raised to 0 so that it cannot be mistaken for the -1 that Invoke
  // passes.
  scene().timed_calls().Schedule(*this, RequireOperation(*this, operation, false), engine().time.time() + first_delay,
                                 interval < 0 ? 0 : interval);
}

void Component::CancelInvoke(std::string_view operation) { scene().timed_calls().Cancel(*this, operation); }
void Component::CancelAllInvokes() { scene().timed_calls().CancelAll(*this); }
bool Component::IsInvoking(std::string_view operation) const { return scene().timed_calls().IsPending(*this, operation); }

// Calls the described operation with an empty argument; an unknown name, or a plain operation's
// name, throws.
void Component::StartSequence(std::string_view name) { RequireOperation(*this, name, true).call(*this, {}); }

void Component::StartSequence(std::string_view name, Sequence routine) {
  // A sequence belongs to an active object; one started on an inactive object ends at once.
  if (!object_->active_in_hierarchy()) return;
  // The routine is moved into the scene's sequences; on the early return above it is destroyed
  // with the parameter instead.
  scene().sequences().Start(*this, name, std::move(routine));
}

void Component::StopSequence(std::string_view name) { scene().sequences().Stop(*this, name); }
void Component::StopAllSequences() { scene().sequences().StopAll(*this); }
bool Component::IsSequenceRunning(std::string_view name) const { return scene().sequences().IsRunning(*this, name); }

// Unlike Invoke, an unknown name returns false rather than throwing, and is_sequence is not
// checked, so a sequence's name is accepted too.
bool Component::CallOperation(std::string_view operation, const Argument& argument) {
  const OperationInfo* op = info().FindOperation(operation);
  if (!op) return false;
  op->call(*this, argument);
  return true;
}

}  // namespace grapnel
