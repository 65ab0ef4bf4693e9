// Value: the neutral form of a field or argument, used by scene loading, cloning and dumps.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"

namespace grapnel {

class Component;
class SceneObject;

struct Value;
using ValueList = std::vector<Value>;

struct Value {
  using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color,
                               SceneObject*, Component*, ValueList, Event>;
  Storage data;

  Value() = default;
  template <class T>
  Value(T v) : data(std::move(v)) {}

  template <class T>
  const T* As() const { return std::get_if<T>(&data); }
  bool IsEmpty() const { return std::holds_alternative<std::monostate>(data); }
};

}  // namespace grapnel
