// Component: the base of every behaviour attached to a scene object, with its lifecycle hooks,
// timed calls and timed sequences.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/class_info.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/sequence.h"

namespace grapnel {

class Area;
class DebugDraw;
class Engine;
class Scene;
class SceneObject;
class Transform;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// A disabled component gets no per-frame step; its timed calls and trigger hooks still run.
  bool enabled = true;

  virtual const ClassInfo& info() const = 0;
  /// False when the class keeps the empty per-frame step, so the scene need not call it.
  virtual bool HasUpdateStep() const { return true; }

  // Lifecycle hooks, called by the scene.
  /// Creation: once, when the object is first active in a scene (singletons register here).
  virtual void Awake() {}
  /// Level start: once, before the first per-frame step, after every Awake of the scene.
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnTriggerEnter(Area& other) {}
  /// Every physics step while the contact lasts.
  virtual void OnTriggerStay(Area& other) {}
  virtual void OnTriggerExit(Area& other) {}
  virtual void OnParticleHit(SceneObject& particles) {}
  /// Platform components hook into the scene here (physics areas register themselves).
  virtual void Attached() {}
  /// Shapes for the debug overlay (radii, ranges, aiming rays); drawn only in the window.
  virtual void DescribeDebug(DebugDraw& draw) const {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  /// Enabled, and the object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Timed calls, by the name of one of this class's operations; they run in scaled time.
  /// Scheduling a name twice gives two pending calls.
  void Invoke(std::string_view operation, float delay);
  void InvokeRepeating(std::string_view operation, float first_delay, float interval);
  /// Cancels every pending call of the name.
  void CancelInvoke(std::string_view operation);
  void CancelAllInvokes();
  bool IsInvoking(std::string_view operation) const;

  // Timed sequences; each runs at once up to its first wait.
  /// Starts the class's registered sequence of that name.
  void StartSequence(std::string_view name);
  /// Starts a routine (one with arguments, say) under a name, so StopSequence(name) reaches it.
  void StartSequence(std::string_view name, Sequence routine);
  /// Stops every running instance started under the name.
  void StopSequence(std::string_view name);
  void StopAllSequences();
  bool IsSequenceRunning(std::string_view name) const;

  /// Runs an operation of this class by name now (controls, animation events).
  bool CallOperation(std::string_view operation, const Argument& argument = {});

  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 private:
  friend class SceneObject;
  friend class Scene;
  template <class T>
  friend bool IsA(const Component& component);
  SceneObject* object_ = nullptr;
  /// Dense index of the component's dynamic type, set when it is attached.
  std::size_t class_index_ = 0;
  /// HasUpdateStep(), read when attached.
  bool has_update_ = true;
  bool awoken_ = false;
  bool started_ = false;
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace grapnel

#include "platform/scene_object.h"

namespace grapnel {

namespace detail {
/// The dense index of a component's dynamic type (0 for none yet), given on first sight.
std::size_t ComponentClassIndex(const Component& component);
/// Every type that GetComponent and FindAll ask about gets a dense index on first use.
std::size_t NextQueriedTypeIndex();
template <class T>
std::size_t QueriedTypeIndex() {
  static const std::size_t index = NextQueriedTypeIndex();
  return index;
}
/// Answers to "is a component of this class a T": rows by queried type, columns by class index;
/// -1 not asked yet, 0 no, 1 yes. A type's answer never changes, so one dynamic_cast per pair.
inline std::vector<std::vector<signed char>> g_is_a_answers;
inline signed char& IsAAnswer(std::size_t queried, std::size_t class_index) {
  if (queried >= g_is_a_answers.size()) g_is_a_answers.resize(queried + 1);
  std::vector<signed char>& row = g_is_a_answers[queried];
  if (class_index >= row.size()) row.resize(class_index + 1, -1);
  return row[class_index];
}
}  // namespace detail

template <class T>
bool IsA(const Component& component) {
  if constexpr (std::is_same_v<T, Component>) {
    return true;
  } else {
    if (component.class_index_ == 0) return dynamic_cast<const T*>(&component) != nullptr;
    signed char& answer = detail::IsAAnswer(detail::QueriedTypeIndex<T>(), component.class_index_);
    if (answer < 0) answer = dynamic_cast<const T*>(&component) != nullptr;
    return answer != 0;
  }
}

template <class T>
T* Component::GetComponent() const { return object_->GetComponent<T>(); }

template <class T>
ClassBuilder<T>& ClassBuilder<T>::Sequence(const char* name, grapnel::Sequence (T::*fn)()) {
  OperationInfo op;
  op.name = name;
  op.is_sequence = true;
  std::string seq_name = name;
  op.call = [fn, seq_name](Component& c, const Argument&) { c.StartSequence(seq_name, (static_cast<T&>(c).*fn)()); };
  info_.operations.push_back(std::move(op));
  return *this;
}

}  // namespace grapnel
