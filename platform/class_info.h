// Component classes describe their fields and operations once; scene loading, cloning, timed
// calls, control bindings and dumps all work from that description.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/value.h"

namespace grapnel {

class Component;
class SceneObject;
class Sequence;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Object, Component, Event, Json };

/// A field's declared type. `Json` fields keep raw JSON text that their component reads itself
/// (animation clips, picture definitions).
struct FieldType {
  FieldKind kind = FieldKind::Int;
  bool is_array = false;
  /// For component references: the referenced class's name, and how to find it on an object.
  const char* component_class = nullptr;
  Component* (*find_on)(SceneObject&) = nullptr;
};

struct FieldInfo {
  std::string name;
  FieldType type;
  std::function<Value(const Component&)> get;
  /// Throws std::invalid_argument when the value does not fit the field.
  std::function<void(Component&, const Value&)> set;
  /// For JSON and choice fields: checks the text when a scene is loaded, so a bad one refuses the scene.
  std::function<bool(const std::string& text, std::string* problem)> validate;
};

enum class ArgKind { None, Int, Float, String, Object };

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool is_sequence = false;
  std::function<void(Component&, const Argument&)> call;
};

class ClassInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
};

/// Every class the scene files may name.
class ClassRegistry {
 public:
  static ClassRegistry& Global();
  void Add(const ClassInfo& info);
  const ClassInfo* Find(std::string_view name) const;
  std::vector<const ClassInfo*> All() const;

  /// The description of T, built from T::Describe on first use.
  template <class T>
  static const ClassInfo& Of();
  /// Makes T known to scene files by its name.
  template <class T>
  void Register() { Add(Of<T>()); }

 private:
  std::vector<const ClassInfo*> classes_;
};

namespace detail {

template <class T> struct FieldTraits;
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<int> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Vec2; };
template <> struct FieldTraits<Vec3> { static constexpr FieldKind kind = FieldKind::Vec3; };
template <> struct FieldTraits<Color> { static constexpr FieldKind kind = FieldKind::Color; };
template <> struct FieldTraits<Event> { static constexpr FieldKind kind = FieldKind::Event; };
template <> struct FieldTraits<Ref<SceneObject>> { static constexpr FieldKind kind = FieldKind::Object; };
template <class C> struct FieldTraits<Ref<C>> { static constexpr FieldKind kind = FieldKind::Component; };

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };

template <class T> struct RefTarget {};
template <class C> struct RefTarget<Ref<C>> { using Type = C; };

[[noreturn]] void ThrowWrongValue(const char* expected);
Component* FindComponentOnObject(SceneObject& object, bool (*matches)(Component&));

template <class E>
Value ToValue(const E& element) {
  if constexpr (std::is_same_v<E, Ref<SceneObject>>) {
    return Value(element.get());
  } else if constexpr (FieldTraits<E>::kind == FieldKind::Component) {
    return Value(static_cast<Component*>(element.get()));
  } else {
    return Value(element);
  }
}

template <class E>
E FromValue(const Value& value) {
  if constexpr (std::is_same_v<E, Ref<SceneObject>>) {
    if (value.IsEmpty()) return {};
    if (auto p = value.As<SceneObject*>()) return Ref<SceneObject>(*p);
    ThrowWrongValue("a scene object");
  } else if constexpr (FieldTraits<E>::kind == FieldKind::Component) {
    using C = typename RefTarget<E>::Type;
    if (value.IsEmpty()) return {};
    if (auto p = value.As<Component*>()) {
      if (*p == nullptr) return {};
      if (auto c = dynamic_cast<C*>(*p)) return Ref<C>(c);
    }
    ThrowWrongValue(C::kClassName);
  } else if constexpr (std::is_same_v<E, float>) {
    if (auto p = value.As<float>()) return *p;
    if (auto p = value.As<int>()) return static_cast<float>(*p);
    ThrowWrongValue("a number");
  } else if constexpr (std::is_same_v<E, Vec3>) {
    if (auto p = value.As<Vec3>()) return *p;
    if (auto p = value.As<Vec2>()) return Vec3(*p);
    ThrowWrongValue("a vector");
  } else {
    if (auto p = value.As<E>()) return *p;
    ThrowWrongValue("a value of the field's type");
  }
}

template <class E>
FieldType TypeOf(bool is_array) {
  FieldType t;
  t.kind = FieldTraits<E>::kind;
  t.is_array = is_array;
  if constexpr (FieldTraits<E>::kind == FieldKind::Component) {
    using C = typename RefTarget<E>::Type;
    t.component_class = C::kClassName;
    t.find_on = [](SceneObject& o) {
      return FindComponentOnObject(o, [](Component& c) { return dynamic_cast<C*>(&c) != nullptr; });
    };
  }
  return t;
}

}  // namespace detail

/// Builds a class description: `Field` for each scene-set field, `Operation` for each method that
/// controls, timed calls or animation events may call by name, `Sequence` for named timed sequences.
template <class T>
class ClassBuilder {
 public:
  using Class = T;
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class F>
  ClassBuilder& Field(const char* name, F T::*member) {
    FieldInfo f;
    f.name = name;
    if constexpr (detail::IsVector<F>::value) {
      using E = typename detail::IsVector<F>::Element;
      f.type = detail::TypeOf<E>(true);
      f.get = [member](const Component& c) {
        ValueList list;
        for (const E& e : static_cast<const T&>(c).*member) list.push_back(detail::ToValue<E>(e));
        return Value(std::move(list));
      };
      f.set = [member](Component& c, const Value& v) {
        const ValueList* list = v.As<ValueList>();
        if (!list) detail::ThrowWrongValue("an array");
        F out;
        for (const Value& e : *list) out.push_back(detail::FromValue<E>(e));
        static_cast<T&>(c).*member = std::move(out);
      };
    } else {
      f.type = detail::TypeOf<F>(false);
      f.get = [member](const Component& c) { return detail::ToValue<F>(static_cast<const T&>(c).*member); };
      f.set = [member](Component& c, const Value& v) { static_cast<T&>(c).*member = detail::FromValue<F>(v); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Limits the string field declared just before to these values in scene files; anything else
  /// refuses the scene, so a misspelt word never quietly means the default.
  ClassBuilder& Choices(std::vector<std::string> allowed) {
    FieldInfo& f = info_.fields.back();
    f.validate = [allowed = std::move(allowed)](const std::string& text, std::string* problem) {
      for (const std::string& a : allowed)
        if (a == text) return true;
      std::string list;
      for (const std::string& a : allowed) list += (list.empty() ? "\"" : ", \"") + a + "\"";
      if (problem) *problem = "expected one of " + list + ", not \"" + text + "\"";
      return false;
    };
    return *this;
  }

  /// A raw JSON field (kept as text) that the component parses itself.
  ClassBuilder& JsonField(const char* name, std::string T::*member,
                          std::function<bool(const std::string&, std::string*)> validate = {}) {
    FieldInfo f;
    f.validate = std::move(validate);
    f.name = name;
    f.type.kind = FieldKind::Json;
    f.get = [member](const Component& c) { return Value(static_cast<const T&>(c).*member); };
    f.set = [member](Component& c, const Value& v) { static_cast<T&>(c).*member = detail::FromValue<std::string>(v); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)()) {
    return Add(name, ArgKind::None, [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); });
  }
  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)(int)) {
    return Add(name, ArgKind::Int, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(ArgInt(a)); });
  }
  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)(bool)) {
    return Add(name, ArgKind::Int, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(ArgInt(a) != 0); });
  }
  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)(float)) {
    return Add(name, ArgKind::Float, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(ArgFloat(a)); });
  }
  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)(const std::string&)) {
    return Add(name, ArgKind::String, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(ArgString(a)); });
  }
  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)(std::string)) {
    return Add(name, ArgKind::String, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(ArgString(a)); });
  }
  template <class R>
  ClassBuilder& Operation(const char* name, R (T::*fn)(SceneObject*)) {
    return Add(name, ArgKind::Object, [fn](Component& c, const Argument& a) { (static_cast<T&>(c).*fn)(ArgObject(a)); });
  }

  /// A named timed sequence without arguments: StartSequence(name) runs it.
  ClassBuilder& Sequence(const char* name, grapnel::Sequence (T::*fn)());

 private:
  ClassBuilder& Add(const char* name, ArgKind arg, std::function<void(Component&, const Argument&)> call) {
    OperationInfo op;
    op.name = name;
    op.arg = arg;
    op.call = std::move(call);
    info_.operations.push_back(std::move(op));
    return *this;
  }
  static int ArgInt(const Argument& a);
  static float ArgFloat(const Argument& a);
  static std::string ArgString(const Argument& a);
  static SceneObject* ArgObject(const Argument& a);

  ClassInfo& info_;
};

template <class T> int ClassBuilder<T>::ArgInt(const Argument& a) {
  if (auto p = std::get_if<int>(&a)) return *p;
  if (auto p = std::get_if<float>(&a)) return static_cast<int>(*p);
  return 0;
}
template <class T> float ClassBuilder<T>::ArgFloat(const Argument& a) {
  if (auto p = std::get_if<float>(&a)) return *p;
  if (auto p = std::get_if<int>(&a)) return static_cast<float>(*p);
  return 0;
}
template <class T> std::string ClassBuilder<T>::ArgString(const Argument& a) {
  if (auto p = std::get_if<std::string>(&a)) return *p;
  return {};
}
template <class T> SceneObject* ClassBuilder<T>::ArgObject(const Argument& a) {
  if (auto p = std::get_if<Ref<SceneObject>>(&a)) return p->get();
  return nullptr;
}

template <class T>
const ClassInfo& ClassRegistry::Of() {
  static const ClassInfo info = [] {
    ClassInfo i;
    i.name = T::kClassName;
    i.create = [] { return std::unique_ptr<Component>(new T()); };
    ClassBuilder<T> builder(i);
    T::Describe(builder);
    return i;
  }();
  return info;
}

}  // namespace grapnel

/// Declares a component class's name and its description hook, and tells the scene whether the
/// class (or a base between it and Component) has a per-frame step; put it first in the class body.
#define GRAPNEL_COMPONENT(ClassName)                     \
 public:                                                 \
  static constexpr const char* kClassName = #ClassName;  \
  static void Describe(::grapnel::ClassBuilder<ClassName>& d); \
  const ::grapnel::ClassInfo& info() const override { return ::grapnel::ClassRegistry::Of<ClassName>(); } \
  bool HasUpdateStep() const override {                  \
    return !std::is_same_v<decltype(&ClassName::Update), void (::grapnel::Component::*)()>; \
  }

// Member lists: each field, operation or sequence is named once, as the member it is, so a
// class's scene names and its members cannot drift apart. `GRAPNEL_FIELDS(d, Speed, Target)` is
// `d.Field("Speed", &C::Speed).Field("Target", &C::Target)` for the class C that `d` describes.
#define GRAPNEL_FIELDS(builder, ...) GRAPNEL_FOR_EACH(GRAPNEL_DESCRIBE_ONE, (builder, Field), __VA_ARGS__)
#define GRAPNEL_OPERATIONS(builder, ...) GRAPNEL_FOR_EACH(GRAPNEL_DESCRIBE_ONE, (builder, Operation), __VA_ARGS__)
#define GRAPNEL_SEQUENCES(builder, ...) GRAPNEL_FOR_EACH(GRAPNEL_DESCRIBE_ONE, (builder, Sequence), __VA_ARGS__)

#define GRAPNEL_DESCRIBE_ONE(builder_and_kind, member) GRAPNEL_DESCRIBE_ONE_(GRAPNEL_UNPAREN builder_and_kind, member)
#define GRAPNEL_UNPAREN(...) __VA_ARGS__
#define GRAPNEL_DESCRIBE_ONE_(...) GRAPNEL_DESCRIBE_MEMBER(__VA_ARGS__)
#define GRAPNEL_DESCRIBE_MEMBER(builder, kind, member) \
  (builder).kind(#member, &std::remove_reference_t<decltype(builder)>::Class::member);

// A preprocessor loop over up to 256 arguments (C++20 __VA_OPT__).
#define GRAPNEL_FOR_EACH(macro, fixed, ...) \
  __VA_OPT__(GRAPNEL_EXPAND(GRAPNEL_FOR_EACH_STEP(macro, fixed, __VA_ARGS__)))
#define GRAPNEL_FOR_EACH_STEP(macro, fixed, first, ...) \
  macro(fixed, first) __VA_OPT__(GRAPNEL_FOR_EACH_AGAIN GRAPNEL_PARENS(macro, fixed, __VA_ARGS__))
#define GRAPNEL_FOR_EACH_AGAIN() GRAPNEL_FOR_EACH_STEP
#define GRAPNEL_PARENS ()
#define GRAPNEL_EXPAND(...) GRAPNEL_EXPAND4(GRAPNEL_EXPAND4(GRAPNEL_EXPAND4(GRAPNEL_EXPAND4(__VA_ARGS__))))
#define GRAPNEL_EXPAND4(...) GRAPNEL_EXPAND3(GRAPNEL_EXPAND3(GRAPNEL_EXPAND3(GRAPNEL_EXPAND3(__VA_ARGS__))))
#define GRAPNEL_EXPAND3(...) GRAPNEL_EXPAND2(GRAPNEL_EXPAND2(GRAPNEL_EXPAND2(GRAPNEL_EXPAND2(__VA_ARGS__))))
#define GRAPNEL_EXPAND2(...) GRAPNEL_EXPAND1(GRAPNEL_EXPAND1(GRAPNEL_EXPAND1(GRAPNEL_EXPAND1(__VA_ARGS__))))
#define GRAPNEL_EXPAND1(...) __VA_ARGS__
