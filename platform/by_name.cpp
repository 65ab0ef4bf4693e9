// Reaching components, fields and operations by name.
#include "platform/by_name.h"

#include <stdexcept>

#include "platform/component.h"
#include "platform/scene.h"

namespace grapnel {

// Finds components by class name and reads or writes their fields through the class description.
// Absence is reported as null, false or nullopt, so callers can skip what a scene lacks. Names
// must equal the component's own class name; a base class name does not match.
Component* FindComponentByClassName(Scene& scene, std::string_view class_name, bool include_inactive) {
  for (auto& o : scene.objects()) {
    if (o->destroyed() || (!include_inactive && !o->active_in_hierarchy())) continue;
    if (Component* c = GetComponentByClassName(*o, class_name)) return c;
  }
  return nullptr;
}

Component* GetComponentByClassName(const SceneObject& object, std::string_view class_name) {
  for (auto& c : object.components())
    if (c->info().name == class_name) return c.get();
  return nullptr;
}

bool SetFieldByName(Component& component, std::string_view field, const Value& value) {
  const FieldInfo* f = component.info().FindField(field);
  if (!f) return false;
  // The field's setter signals a misfit by throwing; only that exception type becomes false,
  // others pass through.
  try {
    f->set(component, value);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

std::optional<Value> GetFieldByName(const Component& component, std::string_view field) {
  const FieldInfo* f = component.info().FindField(field);
  if (!f) return std::nullopt;
  return f->get(component);
}

}  // namespace grapnel
