// Scene: object lifetime, cloning with reference remapping, and the per-frame phases.
#include "platform/scene.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/sequence_frame_pool.h"

namespace grapnel {
namespace {

/// Freeing may run exit hooks that destroy more objects; rounds beyond this many are left for the
/// next frame, so a hook that keeps destroying cannot hang the frame.
constexpr int kMaxDestroyRounds = 16;

/// Calls `visit` on `root` and then on every object below it, depth first.
template <class Visit>
void ForSubtree(SceneObject& root, const Visit& visit) {
  visit(root);
  for (SceneObject* child : root.transform.children()) ForSubtree(*child, visit);
}

}  // namespace

Scene::Scene(Engine& engine)
    : engine_(engine), sequences_(engine.time), physics_(std::make_unique<PhysicsWorld>(*this)) {}

Scene::~Scene() {
  live_ = false;
  for (auto& o : objects_) o->destroyed_ = true;
  SceneObject::HierarchyChanged();
  // Sequences refer to their components; end them before anything is freed.
  for (auto& o : objects_)
    for (auto& c : o->components()) sequences_.StopAll(*c);
  objects_.clear();
  templates_.clear();
  Animator::ReleaseMachinesHeldForTheScene();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* o = objects_.back().get();
  if (parent) o->transform.SetParent(parent, false);
  return o;
}

SceneObject* Scene::CreateTemplate(std::string name, SceneObject* parent) {
  templates_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject* o = templates_.back().get();
  o->dormant_ = true;
  SceneObject::HierarchyChanged();
  if (parent) o->transform.SetParent(parent, false);
  return o;
}

namespace {
bool MatchesPath(const SceneObject& o, std::string_view path) {
  // Compare the object's path from the root with `path`, right to left.
  const SceneObject* current = &o;
  while (true) {
    std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (current->name != last) return false;
    if (slash == std::string_view::npos) return current->transform.parent() == nullptr;
    path = path.substr(0, slash);
    current = current->transform.parent();
    if (!current) return false;
  }
}

SceneObject* FindIn(const std::vector<std::unique_ptr<SceneObject>>& objects, std::string_view name, bool include_inactive) {
  bool is_path = name.find('/') != std::string_view::npos;
  for (auto& o : objects) {
    if (o->destroyed() || (!include_inactive && !o->active_in_hierarchy())) continue;
    if (is_path ? MatchesPath(*o, name) : o->name == name) return o.get();
  }
  return nullptr;
}
}  // namespace

SceneObject* Scene::Find(std::string_view name_or_path) const { return FindIn(objects_, name_or_path, false); }
SceneObject* Scene::FindIncludingInactive(std::string_view name_or_path) const { return FindIn(objects_, name_or_path, true); }

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed() && o->active_in_hierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && o->active_in_hierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

// --- Cloning ---------------------------------------------------------------------------------

namespace {
struct CloneMaps {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
};

Argument RemapArgument(const Argument& a, const CloneMaps& maps) {
  if (auto r = std::get_if<Ref<SceneObject>>(&a)) {
    auto it = maps.objects.find(r->get());
    if (it != maps.objects.end()) return Ref<SceneObject>(it->second);
  }
  return a;
}

Value Remap(const Value& v, const CloneMaps& maps) {
  if (auto o = v.As<SceneObject*>()) {
    auto it = maps.objects.find(*o);
    return it == maps.objects.end() ? v : Value(it->second);
  }
  if (auto c = v.As<Component*>()) {
    auto it = maps.components.find(*c);
    return it == maps.components.end() ? v : Value(it->second);
  }
  if (auto list = v.As<ValueList>()) {
    ValueList out;
    out.reserve(list->size());
    for (const Value& e : *list) out.push_back(Remap(e, maps));
    return Value(std::move(out));
  }
  if (auto ev = v.As<Event>()) {
    Event out = *ev;
    for (Binding& b : out.bindings) {
      auto it = maps.components.find(b.target.get());
      if (it != maps.components.end()) b.target = Ref<Component>(it->second);
      b.argument = RemapArgument(b.argument, maps);
    }
    return Value(std::move(out));
  }
  return v;
}
}  // namespace

SceneObject* Scene::Clone(const SceneObject& original) {
  return Clone(original, original.transform.position(), original.transform.rotation(), nullptr);
}

SceneObject* Scene::Clone(const SceneObject& original, Vec3 position, float rotation_z, SceneObject* parent) {
  return CloneTree(original, position, rotation_z, parent, /*awaken=*/true);
}

SceneObject* Scene::CloneUnstarted(const SceneObject& original, SceneObject* parent, bool as_template) {
  SceneObject* copy = CloneTree(original, {}, 0, nullptr, /*awaken=*/false);
  if (as_template) AdoptAsTemplate(*copy);
  if (parent) copy->transform.SetParent(parent, false);
  copy->transform.SetLocalPosition(original.transform.local_position());
  copy->transform.SetLocalRotation(original.transform.local_rotation());
  if (!as_template) {
    // Below the dormant staging root the copy is inactive without being dormant itself.
    ForSubtree(*copy, [](SceneObject& o) { o.dormant_ = false; });
    SceneObject::HierarchyChanged();
  }
  return copy;
}

SceneObject* Scene::CloneTree(const SceneObject& original, Vec3 position, float rotation_z, SceneObject* parent,
                              bool awaken) {
  CloneMaps maps;
  std::vector<std::pair<const SceneObject*, SceneObject*>> order;
  // Build the copy dormant, so no hook runs before every field is in place.
  auto copy_tree = [&](auto& self, const SceneObject& from, SceneObject* to_parent) -> SceneObject* {
    objects_.push_back(std::make_unique<SceneObject>(*this, from.name));
    SceneObject* to = objects_.back().get();
    to->dormant_ = true;
    to->tag = from.tag;
    to->layer = from.layer;
    to->active_self_ = from.active_self_;
    SceneObject::HierarchyChanged();
    if (to_parent) to->transform.SetParent(to_parent, false);
    to->transform.SetLocalPosition(from.transform.local_position());
    to->transform.SetLocalRotation(from.transform.local_rotation());
    to->transform.SetLocalScale(from.transform.local_scale());
    maps.objects[&from] = to;
    order.emplace_back(&from, to);
    for (auto& c : from.components()) {
      Component* made = to->AddComponent(c->info());
      made->enabled = c->enabled;
      maps.components[c.get()] = made;
    }
    for (SceneObject* child : from.transform.children())
      if (!child->destroyed()) self(self, *child, to);
    return to;
  };
  SceneObject* root = copy_tree(copy_tree, original, nullptr);
  for (auto& [from, to] : order)
    for (std::size_t i = 0; i < from->components().size(); ++i) {
      const Component& src = *from->components()[i];
      Component& dst = *to->components()[i];
      for (const FieldInfo& f : src.info().fields) f.set(dst, Remap(f.get(src), maps));
    }
  if (parent) root->transform.SetParent(parent, false);
  root->transform.SetPosition(position);
  root->transform.SetRotation(rotation_z);
  // Until it is placed, an unstarted copy stays dormant so that nothing of it runs.
  if (awaken) {
    for (auto& [from, to] : order) to->dormant_ = false;
    SceneObject::HierarchyChanged();
    if (live_ && root->active_in_hierarchy()) AwakenSubtree(*root, false);
  }
  return root;
}

// --- Destruction -----------------------------------------------------------------------------

void Scene::Destroy(SceneObject* object, float delay) {
  if (!object || object->destroyed() || object->dormant()) return;
  if (delay > 0) {
    pending_destroys_.push_back({Ref<SceneObject>(object), engine_.time.time() + delay});
    return;
  }
  MarkDestroyed(*object);
}

void Scene::DestroyComponent(Component* component) {
  if (!component) return;
  auto& list = component->object().components_;
  auto it = std::find_if(list.begin(), list.end(), [component](const auto& c) { return c.get() == component; });
  if (it == list.end()) return;
  sequences_.StopAll(*component);
  timed_calls_.CancelAll(*component);
  if (component->awoken_ && component->enabled && component->object().active_in_hierarchy()) component->OnDisable();
  component->anchor_->target = nullptr;
  removed_components_.push_back(std::move(*it));
  list.erase(it);
}

void Scene::MarkDestroyed(SceneObject& object) {
  bool was_active = object.active_in_hierarchy();
  if (was_active) object.OnBecameInactive();
  ForSubtree(object, [](SceneObject& o) { o.destroyed_ = true; });
  SceneObject::HierarchyChanged();
  destroys_marked_ = true;
}

void Scene::Keep(SceneObject* object) {
  if (!object) return;
  if (object->transform.parent()) object->transform.SetParent(nullptr);
  if (!IsKept(*object)) kept_.push_back(Ref<SceneObject>(object));
}

bool Scene::IsKept(const SceneObject& object) const {
  const SceneObject* root = &object;
  while (root->transform.parent()) root = root->transform.parent();
  for (auto& k : kept_)
    if (k.get() == root) return true;
  return false;
}

void Scene::FlushDestroys() {
  // Removed components first, while every object they knew is still there.
  std::vector<std::unique_ptr<Component>>().swap(removed_components_);
  double now = engine_.time.time();
  for (auto& p : pending_destroys_)
    if (p.object && p.due <= now) MarkDestroyed(*p.object);
  pending_destroys_.erase(std::remove_if(pending_destroys_.begin(), pending_destroys_.end(),
                                         [now](const PendingDestroy& p) { return !p.object || p.due <= now; }),
                          pending_destroys_.end());
  // The lists of what goes keep their room from frame to frame, so a fight that frees minions
  // every few frames does not allocate them each time; a flush inside a flush (an exit hook that
  // unloads) uses lists of its own.
  std::vector<std::unique_ptr<SceneObject>> own_doomed;
  std::vector<SceneObject*> own_parents;
  const bool nested = flushing_;
  flushing_ = true;
  std::vector<std::unique_ptr<SceneObject>>& doomed = nested ? own_doomed : doomed_room_;
  std::vector<SceneObject*>& parents = nested ? own_parents : parents_room_;  // live parents that lose children
  // Freeing may run exit callbacks that destroy more; repeat until nothing is marked. A frame that
  // destroyed nothing does not look at the objects at all.
  for (int round = 0; round < kMaxDestroyRounds && destroys_marked_; ++round) {
    destroys_marked_ = false;
    doomed.clear();
    parents.clear();
    for (auto& o : objects_) {
      if (!o->destroyed_) continue;
      for (auto& c : o->components()) sequences_.StopAll(*c);
      SceneObject* parent = o->transform.parent();
      if (parent && !parent->destroyed_) parents.push_back(parent);
    }
    // Each parent's list is compacted once, however many of its children go.
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (SceneObject* parent : parents) {
      auto& siblings = parent->transform.children_;
      siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [](SceneObject* c) { return c->destroyed_; }),
                     siblings.end());
    }
    for (auto& o : objects_)
      if (o->destroyed_) doomed.push_back(std::move(o));
    if (doomed.empty()) break;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    // Children before parents, so no child outlives the parent it points at.
    while (!doomed.empty()) doomed.pop_back();
  }
  if (!nested) flushing_ = false;
}

SceneObject* Scene::BeginStaging() {
  DiscardStaging();
  objects_.push_back(std::make_unique<SceneObject>(*this, "(staging)"));
  SceneObject* root = objects_.back().get();
  root->dormant_ = true;
  SceneObject::HierarchyChanged();
  staging_ = Ref<SceneObject>(root);
  staging_templates_from_ = templates_.size();
  return root;
}

void Scene::DiscardStaging() {
  if (!staging_) return;
  MarkDestroyed(*staging_);
  staging_ = nullptr;
  FlushDestroys();
  templates_.resize(std::min(templates_.size(), staging_templates_from_));
}

void Scene::UnloadAllBut(const SceneObject* spared) {
  live_ = false;
  for (auto& o : objects_)
    if (!o->transform.parent() && o.get() != spared && !IsKept(*o)) MarkDestroyed(*o);
  pending_destroys_.clear();
  pending_starts_.clear();
  ++pending_generation_;
  FlushDestroys();
  kept_.erase(std::remove_if(kept_.begin(), kept_.end(), [](const Ref<SceneObject>& r) { return !r; }), kept_.end());
  // The old scene's sequences are gone: the frames they parked go back to the heap.
  sequence_frame_pool::ReleaseParked();
  Animator::ReleaseMachinesHeldForTheScene();
}

void Scene::AdoptAsTemplate(SceneObject& root) {
  std::unordered_set<const SceneObject*> tree;
  ForSubtree(root, [&tree](SceneObject& o) {
    o.dormant_ = true;
    tree.insert(&o);
  });
  SceneObject::HierarchyChanged();
  // A fresh copy is the newest objects, so only the end of the list is searched.
  std::size_t from = objects_.size() >= tree.size() ? objects_.size() - tree.size() : 0;
  for (std::size_t i = from; i < objects_.size(); ++i)
    if (!tree.count(objects_[i].get())) from = 0;  // not at the end after all: search everything
  for (std::size_t i = from; i < objects_.size(); ++i)
    if (tree.count(objects_[i].get())) templates_.push_back(std::move(objects_[i]));
  objects_.erase(std::remove(objects_.begin() + static_cast<std::ptrdiff_t>(from), objects_.end(), nullptr), objects_.end());
}

void Scene::CommitStaging(std::string name, const std::vector<SceneObject*>& keep) {
  SceneObject* root = staging_.get();
  if (!root) return;
  UnloadAllBut(root);
  templates_.erase(templates_.begin(), templates_.begin() + static_cast<std::ptrdiff_t>(std::min(templates_.size(), staging_templates_from_)));
  // The staged objects become roots all at once: one by one, each would search the staging root's
  // list of children, which costs the square of the scene's size. The scene is not live yet, so
  // coming out of the dormant root runs no hook here.
  std::vector<SceneObject*> children;
  children.swap(root->transform.children_);
  for (SceneObject* child : children) {
    child->transform.parent_ = nullptr;
    child->transform.Touch();
  }
  SceneObject::HierarchyChanged();
  MarkDestroyed(*root);
  staging_ = nullptr;
  FlushDestroys();
  for (SceneObject* o : keep) Keep(o);
  Begin(std::move(name));
}

// --- Hooks and phases ------------------------------------------------------------------------

void Scene::Awaken(SceneObject& object, bool reenable) {
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (!c.awoken_) {
      c.awoken_ = true;
      c.Awake();
      if (c.enabled && object.active_in_hierarchy()) c.OnEnable();
      pending_starts_.push_back(Ref<Component>(&c));
    } else if (reenable && c.enabled) {
      c.OnEnable();
    }
    if (!object.active_in_hierarchy()) return;  // a hook deactivated its own object
  }
}

void Scene::AwakenSubtree(SceneObject& root, bool reenable) {
  if (!root.active_in_hierarchy()) return;
  Awaken(root, reenable);
  for (std::size_t i = 0; i < root.transform.children().size(); ++i) {
    SceneObject* child = root.transform.children()[i];
    if (child->active_self()) AwakenSubtree(*child, reenable);
  }
}

void Scene::Begin(std::string name) {
  name_ = std::move(name);
  live_ = true;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    SceneObject& o = *objects_[i];
    if (o.active_in_hierarchy()) Awaken(o, false);
  }
  StartPending();
}

void Scene::StartPending() {
  // Compacted in place, so components that keep waiting (disabled, or on inactive objects) cost
  // no allocation per frame. Start hooks may append more, which are handled in this same pass.
  const std::uint64_t generation = pending_generation_;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_starts_.size(); ++i) {
    Component* c = pending_starts_[i].get();
    if (!c || c->started_) continue;
    if (!c->enabled || !c->object().active_in_hierarchy()) {
      if (kept != i) pending_starts_[kept] = std::move(pending_starts_[i]);
      ++kept;
      continue;
    }
    c->started_ = true;
    c->Start();
    if (pending_generation_ != generation) return;  // a hook loaded another scene: its list is new
  }
  pending_starts_.resize(kept);
}

void Scene::RunUpdates() {
  StartPending();
  std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    SceneObject* o = objects_[i].get();
    if (!o->active_in_hierarchy()) continue;
    for (std::size_t k = 0; k < o->components().size(); ++k) {
      Component& c = *o->components()[k];
      if (c.enabled && c.started_ && c.has_update_) c.Update();
      if (!o->active_in_hierarchy()) break;
    }
  }
}

void Scene::RunTimedCalls() { timed_calls_.RunDue(engine_.time.time()); }
void Scene::RunSequences() { sequences_.ResumeDue(); }

}  // namespace grapnel
