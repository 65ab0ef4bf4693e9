// Event: a list of control bindings (a component's operation by name, with an optional argument).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/ref.h"

namespace grapnel {

class Component;
class SceneObject;

/// The argument a binding passes: none, an int, a float, a string or a scene object.
using Argument = std::variant<std::monostate, int, float, std::string, Ref<SceneObject>>;

struct Binding {
  Ref<Component> target;
  std::string operation;
  Argument argument;
};

/// What a control does when pressed, released, clicked or changed: every binding in order.
class Event {
 public:
  std::vector<Binding> bindings;

  /// Runs every binding whose target still exists. A binding without an argument of its own
  /// takes `dynamic` (a slider's value, a text field's text) when its operation wants one.
  void Fire(const Argument& dynamic = {}) const;
  bool Empty() const { return bindings.empty(); }
};

}  // namespace grapnel
