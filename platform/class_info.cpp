// ClassInfo lookups and the global class registry.
#include "platform/class_info.h"

#include <stdexcept>

#include "platform/component.h"

namespace grapnel {

// Looks up fields, operations and classes by exact name with linear scans that yield null on a
// miss. The registry stores pointers, not copies, so each ClassInfo must outlive it, as the
// function-local statics from ClassRegistry::Of do.
const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* ClassInfo::FindOperation(std::string_view operation) const {
  for (const OperationInfo& o : operations)
    if (o.name == operation) return &o;
  return nullptr;
}

ClassRegistry& ClassRegistry::Global() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::Add(const ClassInfo& info) {
  // Identity is tested before the name, so registering the same description again does nothing,
  // while a different one with a taken name throws.
  for (const ClassInfo* c : classes_)
    if (c == &info) return;
  if (Find(info.name)) throw std::logic_error("two component classes named " + info.name);
  classes_.push_back(&info);
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
  for (const ClassInfo* c : classes_)
    if (c->name == name) return c;
  return nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::All() const { return classes_; }

namespace detail {
void ThrowWrongValue(const char* expected) { throw std::invalid_argument(std::string("expected ") + expected); }

// The predicate carries the type test, which keeps this loop out of the templates.
Component* FindComponentOnObject(SceneObject& object, bool (*matches)(Component&)) {
  for (auto& c : object.components())
    if (matches(*c)) return c.get();
  return nullptr;
}
}  // namespace detail

}  // namespace grapnel
