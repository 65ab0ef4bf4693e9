// Reaching components by class name, for classes that a scene may or may not contain: code calls
// their operations and sets their fields by name, and skips them when they are absent.
#pragma once

#include <optional>
#include <string_view>

#include "platform/value.h"

namespace grapnel {

class Component;
class Scene;
class SceneObject;

/// The first component of the named class on an active object (or any object), in creation order.
Component* FindComponentByClassName(Scene& scene, std::string_view class_name, bool include_inactive = false);
/// The first component of the named class on this object.
Component* GetComponentByClassName(const SceneObject& object, std::string_view class_name);
/// Sets a declared field; false when the class has no such field or the value does not fit.
bool SetFieldByName(Component& component, std::string_view field, const Value& value);
/// A declared field's value, or nothing when the class has no such field.
std::optional<Value> GetFieldByName(const Component& component, std::string_view field);

}  // namespace grapnel
