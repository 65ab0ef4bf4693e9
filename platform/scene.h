// Scene: the live objects in creation order, lookups, cloning, destruction, and the per-frame
// phases that run components, timed calls and timed sequences.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/sequence_runner.h"
#include "platform/timed_calls.h"

namespace grapnel {

class Component;
class Engine;
class PhysicsWorld;
class SceneObject;

class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  /// The name of the scene file last loaded.
  const std::string& name() const { return name_; }

  /// Creates an object; its components' creation hooks run when it is first active in a live scene.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  /// A dormant object that is never part of the scene (a template): no hooks, no physics, not found.
  SceneObject* CreateTemplate(std::string name, SceneObject* parent = nullptr);

  /// The first active object with that name, or an object path ("Canvas/InfoScreen/Play").
  SceneObject* Find(std::string_view name_or_path) const;
  /// Like Find, inactive objects included.
  SceneObject* FindIncludingInactive(std::string_view name_or_path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  /// Every component of class T on active objects, in creation order (inactive ones when asked).
  template <class T>
  std::vector<T*> FindAll(bool include_inactive = false) const;
  template <class T>
  T* FindFirst(bool include_inactive = false) const {
    auto all = FindAll<T>(include_inactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  /// Deep copy of `original` (a template or a live object) at a world position and z rotation.
  /// References into the copied tree point into the copy; other references are kept.
  SceneObject* Clone(const SceneObject& original, Vec3 position, float rotation_z, SceneObject* parent = nullptr);
  SceneObject* Clone(const SceneObject& original);
  /// A copy for the scene loader, made while the old scene may still be live: no hook runs. It
  /// becomes a template (`as_template`) or goes below `parent`, which must be in the staging tree,
  /// so that only the commit creates it.
  SceneObject* CloneUnstarted(const SceneObject& original, SceneObject* parent, bool as_template);

  /// Marks the object and its subtree destroyed now (inactive, not found) and frees it at the end of
  /// the frame; with a delay, after that many scaled seconds.
  void Destroy(SceneObject* object, float delay = 0);
  /// Takes a component off its object now (safe inside hooks): it gets no more hooks or lookups,
  /// its timed calls and sequences end and references to it read empty; it is freed at the end of
  /// the frame. The object and its other components stay.
  void DestroyComponent(Component* component);
  /// Keeps a root object (and its subtree) across scene loads.
  void Keep(SceneObject* object);
  bool IsKept(const SceneObject& object) const;

  PhysicsWorld& physics() { return *physics_; }
  TimedCalls& timed_calls() { return timed_calls_; }
  SequenceRunner& sequences() { return sequences_; }

  // Frame phases, called by the engine in this order.
  /// Components not yet started start, then every enabled component of every active object runs
  /// its per-frame step in creation order.
  void RunUpdates();
  void RunTimedCalls();
  void RunSequences();
  /// Frees destroyed objects whose time has come.
  void FlushDestroys();

  // Scene loading, used by the loader and the engine. A new scene is built below a dormant
  // staging root, so nothing of it runs, and then either committed or discarded whole.
  SceneObject* BeginStaging();
  /// Frees the old scene (all but kept objects and the staging tree), makes the staged objects
  /// roots, and begins the scene: creation hooks of every active object, then level-start hooks.
  void CommitStaging(std::string name, const std::vector<SceneObject*>& keep = {});
  void DiscardStaging();
  /// Turns a freshly cloned tree into template objects (a template placed inside a template).
  void AdoptAsTemplate(SceneObject& root);
  /// Makes the scene live without a file (tests, code-built scenes).
  void Begin(std::string name);
  bool live() const { return live_; }

  /// Runs creation hooks not yet run on this object and, below it, on every active child; with
  /// `reenable`, components already created get their enable hook again (called by SceneObject).
  void AwakenSubtree(SceneObject& root, bool reenable);
  void Awaken(SceneObject& object, bool reenable);

 private:
  SceneObject* CloneTree(const SceneObject& original, Vec3 position, float rotation_z, SceneObject* parent, bool awaken);
  void MarkDestroyed(SceneObject& object);
  void UnloadAllBut(const SceneObject* spared);
  void StartPending();

  Engine& engine_;
  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<SceneObject>> templates_;
  std::vector<Ref<SceneObject>> kept_;
  Ref<SceneObject> staging_;
  std::size_t staging_templates_from_ = 0;
  struct PendingDestroy {
    Ref<SceneObject> object;
    double due;
  };
  std::vector<PendingDestroy> pending_destroys_;
  /// FlushDestroys' lists of objects to free and of parents to compact, reused by every flush.
  std::vector<std::unique_ptr<SceneObject>> doomed_room_;
  std::vector<SceneObject*> parents_room_;
  bool flushing_ = false;
  /// Some object was marked destroyed since the last flush.
  bool destroys_marked_ = false;
  std::vector<Ref<Component>> pending_starts_;
  /// Components taken off their objects this frame, freed (before any object) at its end.
  std::vector<std::unique_ptr<Component>> removed_components_;
  /// Grows when a scene unload empties pending_starts_.
  std::uint64_t pending_generation_ = 0;
  TimedCalls timed_calls_;
  SequenceRunner sequences_;
  std::unique_ptr<PhysicsWorld> physics_;
};

}  // namespace grapnel

#include "platform/component.h"

namespace grapnel {

template <class T>
std::vector<T*> Scene::FindAll(bool include_inactive) const {
  std::vector<T*> out;
  for (auto& o : objects_) {
    if (o->destroyed() || (!include_inactive && !o->active_in_hierarchy())) continue;
    for (auto& c : o->components())
      if (IsA<T>(*c)) out.push_back(static_cast<T*>(c.get()));
  }
  return out;
}

}  // namespace grapnel
