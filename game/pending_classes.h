// The members that game code reaches by the name of a class that is not built yet: every such
// call goes through an entry of this table, and a test checks each entry against the class once
// it is registered. When a class lands, its entries go and its callers reach it by type.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/class_info.h"
#include "platform/value.h"

namespace grapnel {

class Component;
class Scene;
class SceneObject;

/// One member of a class not yet built, reached by name.
struct PendingMember {
  enum class Kind {
    /// Only the class is tested for: does the object carry one.
    Class,
    Operation,
    Field,
  };
  const char* class_name;
  /// Empty for Kind::Class.
  const char* member;
  Kind kind;
  /// For Kind::Field: the field's declared kind.
  FieldKind field = FieldKind::Int;
  /// For Kind::Operation: the argument it takes.
  ArgKind argument = ArgKind::None;
};

namespace pending {

// The chapter 3 boss: the hook's hits on its spikes damage it.
inline constexpr PendingMember kChapter3BossManGetDamaged{"Chapter3BossMan", "GetDamaged",
                                                          PendingMember::Kind::Operation};

}  // namespace pending

/// Every entry of the table above.
std::span<const PendingMember> PendingMembers();

/// What is wrong with an entry for a class the registry knows: "" when the member exists with the
/// expected kind (or the class is not registered yet, so nothing can be checked).
std::string CheckPendingMember(const ClassRegistry& registry, const PendingMember& entry);

// The by-name calls, each through a table entry.
/// The first component of the entry's class on an active object of the scene.
Component* FindPending(Scene& scene, const PendingMember& entry);
/// Every enabled component of the entry's class on the scene's active objects, in creation order.
std::vector<Component*> FindAllPending(Scene& scene, const PendingMember& entry);
/// The first component of the entry's class on this object.
Component* GetPending(const SceneObject& object, const PendingMember& entry);
/// Runs the entry's operation on `component`; false when it has none.
bool CallPending(Component& component, const PendingMember& entry, const Argument& argument = {});
/// The entry's field of `component`; nothing when it has none.
std::optional<Value> GetPendingField(const Component& component, const PendingMember& entry);
/// The entry's bool field, false when absent; the entry's scene-object field, null when absent.
bool PendingBool(const Component& component, const PendingMember& entry);
SceneObject* PendingObject(const Component& component, const PendingMember& entry);
/// Sets the entry's field; false when the class has no such field or the value does not fit.
bool SetPendingField(Component& component, const PendingMember& entry, const Value& value);

}  // namespace grapnel
