// The table of by-name members of classes not built yet, its check, and the calls through it.
#include "game/pending_classes.h"

#include "platform/by_name.h"
#include "platform/component.h"
#include "platform/scene.h"

namespace grapnel {

namespace {

// Holds copies of the header's entries; an entry left out here still works with the calls below
// but is missing from PendingMembers().
constexpr PendingMember kTable[] = {
    pending::kChapter3BossManGetDamaged,
};

const char* KindName(PendingMember::Kind kind) {
  switch (kind) {
    case PendingMember::Kind::Class: return "class";
    case PendingMember::Kind::Operation: return "operation";
    case PendingMember::Kind::Field: return "field";
  }
  return "?";
}

}  // namespace

std::span<const PendingMember> PendingMembers() { return kTable; }

// Looks up the class, then the member, then its type, and returns the first mismatch as text. An
// operation declared with a different argument gives "Chapter3BossMan.GetDamaged (operation):
// takes another argument".
std::string CheckPendingMember(const ClassRegistry& registry, const PendingMember& entry) {
  const ClassInfo* info = registry.Find(entry.class_name);
  if (!info) return "";
  const std::string where = std::string(entry.class_name) + "." + entry.member + " (" + KindName(entry.kind) + ")";
  switch (entry.kind) {
    case PendingMember::Kind::Class: return "";
    case PendingMember::Kind::Operation: {
      const OperationInfo* op = info->FindOperation(entry.member);
      if (!op) return where + ": no such operation";
      if (op->arg != entry.argument) return where + ": takes another argument";
      return "";
    }
    case PendingMember::Kind::Field: {
      const FieldInfo* field = info->FindField(entry.member);
      if (!field) return where + ": no such field";
      // An array of the expected kind is refused too, because PendingBool and PendingObject read
      // the field as one single value.
      if (field->type.kind != entry.field || field->type.is_array) return where + ": declared with another type";
      return "";
    }
  }
  return where + ": unknown kind";
}

Component* FindPending(Scene& scene, const PendingMember& entry) {
  return FindComponentByClassName(scene, entry.class_name);
}

// The returned pointers are borrowed from the scene's objects, so they must not be used once those
// components are gone.
std::vector<Component*> FindAllPending(Scene& scene, const PendingMember& entry) {
  std::vector<Component*> out;
  for (auto& o : scene.objects()) {
    // Destroyed objects can still be in the list, and an object may be inactive only through its
    // parent; both are passed over.
    if (o->destroyed() || !o->active_in_hierarchy()) continue;
    for (auto& c : o->components())
      if (c->enabled && c->info().name == entry.class_name) out.push_back(c.get());
  }
  return out;
}

Component* GetPending(const SceneObject& object, const PendingMember& entry) {
  return GetComponentByClassName(object, entry.class_name);
}

bool CallPending(Component& component, const PendingMember& entry, const Argument& argument) {
  return component.CallOperation(entry.member, argument);
}

std::optional<Value> GetPendingField(const Component& component, const PendingMember& entry) {
  return GetFieldByName(component, entry.member);
}

bool PendingBool(const Component& component, const PendingMember& entry) {
  std::optional<Value> v = GetPendingField(component, entry);
  // A missing field and one holding another type both leave `p` null, so the caller cannot tell
  // either from a stored false.
  const bool* p = v ? v->As<bool>() : nullptr;
  return p && *p;
}

SceneObject* PendingObject(const Component& component, const PendingMember& entry) {
  std::optional<Value> v = GetPendingField(component, entry);
  if (!v) return nullptr;
  // `p` points into the local `v`, so the object pointer is copied out before `v` goes away; it
  // may itself be null.
  SceneObject* const* p = v->As<SceneObject*>();
  return p ? *p : nullptr;
}

bool SetPendingField(Component& component, const PendingMember& entry, const Value& value) {
  return SetFieldByName(component, entry.member, value);
}

}  // namespace grapnel
