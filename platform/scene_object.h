// SceneObject: a node of the scene with a name, tag, layer, active flag, transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ref.h"
#include "platform/transform.h"

namespace grapnel {

class Area;
class ClassInfo;
class Component;
class Scene;

/// Whether the component is a T or derives from it (defined in component.h).
template <class T>
bool IsA(const Component& component);

class SceneObject {
  // What the per-frame loop reads of every object comes first, so that it shares cache lines with
  // the transform that follows.
  Scene* scene_;
  mutable std::uint64_t active_epoch_ = 0;
  mutable bool active_cached_ = false;
  bool active_self_ = true;
  bool destroyed_ = false;
  bool dormant_ = false;
  std::vector<std::unique_ptr<Component>> components_;

 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Transform transform{*this};
  std::string name;
  std::string tag;
  int layer = 0;

  Scene& scene() const { return *scene_; }

  bool active_self() const { return active_self_; }
  /// Active itself and every ancestor active (and not destroyed). Cached until the next change of
  /// any object's activity, destruction or parent.
  bool active_in_hierarchy() const {
    return active_epoch_ == hierarchy_epoch_ ? active_cached_ : ComputeActiveInHierarchy();
  }
  /// Grows whenever any object anywhere is created, activated or deactivated, destroyed,
  /// re-parented or gets a component; equal values mean the hierarchy is as it was.
  static std::uint64_t hierarchy_epoch() { return hierarchy_epoch_; }
  /// Creation order: an object made later has a larger serial.
  std::uint64_t serial() const { return serial_; }
  /// Deactivating ends the timed sequences of every component below and ends trigger contacts at
  /// the next physics step; activating runs creation hooks that have not run yet.
  void SetActive(bool active);
  bool destroyed() const { return destroyed_; }
  /// A template: never active, never updated, not in physics; only cloned.
  bool dormant() const { return dormant_; }

  /// Adds a component of class T (or of a registered class by description).
  template <class T>
  T* AddComponent() { return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()))); }
  Component* AddComponent(const ClassInfo& info);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// The first component that is a T (or derives from it), found by class index.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (IsA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
  }
  /// The first T on this object or below it, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy()) return nullptr;
    if (auto t = GetComponent<T>()) return t;
    for (SceneObject* child : transform.children())
      if (auto t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->transform.parent())
      if (auto t = o->GetComponent<T>()) return t;
    return nullptr;
  }

  /// A descendant by a path of names relative to this object ("InfoScreen/Play").
  SceneObject* FindChild(std::string_view path) const;
  /// Names from the root down, joined by '/'.
  std::string Path() const;

  /// Calls the hook on every component of this object (trigger contacts, particle hits).
  void SendTriggerEnter(Area& other);
  void SendTriggerStay(Area& other);
  void SendTriggerExit(Area& other);
  void SendParticleHit(SceneObject& particles);

  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

  /// Tells physics that the place or activity of this object, and so of everything below it,
  /// changed: its areas are synced again at the next physics sync. Physics syncs no other area,
  /// so the transform and every change of activity call this.
  void NotePhysicsChange() {
    if (physics_noted_ != physics_epoch_) NotePhysicsChangeBelow();
  }
  /// Starts a new physics epoch: called by a physics sync once it has taken the areas noted so
  /// far, so that the next change notes them again.
  static void NewPhysicsEpoch() { ++physics_epoch_; }

 private:
  friend class Scene;
  friend class Transform;
  Component* Attach(std::unique_ptr<Component> component);
  bool ComputeActiveInHierarchy() const;
  /// Invalidates every cached activity; called wherever activity, destruction or a parent changes.
  static void HierarchyChanged() { ++hierarchy_epoch_; }
  /// Runs the activation consequences for this subtree when its hierarchy activity changed.
  void HierarchyActivityChanged(bool was_active);
  void OnBecameActive();
  void OnBecameInactive();
  void NotePhysicsChangeBelow();

  static inline std::uint64_t hierarchy_epoch_ = 1;
  static inline std::uint64_t next_serial_ = 0;

  static inline std::uint64_t physics_epoch_ = 1;

  std::uint64_t serial_ = next_serial_++;
  /// The physics epoch in which this object and its subtree were last noted as changed.
  std::uint64_t physics_noted_ = 0;
  /// An area was ever attached here (never cleared: a stale true only costs a look).
  bool has_areas_ = false;
  std::shared_ptr<Anchor> anchor_;
};

/// Activates or deactivates an optional referenced object; an empty reference is skipped.
inline void SetActiveIfPresent(const Ref<SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace grapnel
