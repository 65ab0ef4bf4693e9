// SceneObject: components, activity and hierarchy lookups.
#include "platform/scene_object.h"

#include "platform/component.h"
#include "platform/physics/area.h"
#include "platform/scene.h"

namespace grapnel {

// Keeps an object's activity, components and child lookups consistent while component hooks run.
// Activity is cached per object under one global epoch; creation, destruction, SetActive and a new
// component advance it, so each cached answer is worked out again when next read. When SetActive
// really changes the hierarchy activity, the change runs down the subtree: physics is told first,
// then activation goes to the scene's AwakenSubtree, while deactivation stops sequences and calls
// OnDisable here.
SceneObject::SceneObject(Scene& scene, std::string object_name)
    : scene_(&scene), name(std::move(object_name)), anchor_(std::make_shared<Anchor>()) {
  anchor_->target = this;
  HierarchyChanged();
}

SceneObject::~SceneObject() {
  // Cleared before the components go, so whoever shares the anchor finds null instead of an object
  // half torn down.
  anchor_->target = nullptr;
  HierarchyChanged();
  // Components go in reverse order of attachment, each seeing its siblings still present.
  while (!components_.empty()) components_.pop_back();
}

bool SceneObject::ComputeActiveInHierarchy() const {
  // The parent answers through its own cache, so the recursion climbs only as far as the first
  // ancestor that is up to date or switched off.
  const SceneObject* parent = transform.parent();
  bool active = active_self_ && !destroyed_ && !dormant_ && (!parent || parent->active_in_hierarchy());
  active_epoch_ = hierarchy_epoch_;
  active_cached_ = active;
  return active;
}

void SceneObject::SetActive(bool active) {
  if (active == active_self_) return;
  // Must be read before the flag flips. Under an inactive parent it is false before and after, so
  // no hook runs.
  bool was_active = active_in_hierarchy();
  active_self_ = active;
  HierarchyChanged();
  HierarchyActivityChanged(was_active);
}

void SceneObject::HierarchyActivityChanged(bool was_active) {
  bool now_active = active_in_hierarchy();
  if (was_active == now_active) return;
  if (now_active)
    OnBecameActive();
  else
    OnBecameInactive();
}

void SceneObject::NotePhysicsChangeBelow() {
  // Stamps the object for this epoch, so more changes before the next physics sync return early in
  // NotePhysicsChange.
  physics_noted_ = physics_epoch_;
  if (has_areas_)
    for (std::size_t i = 0; i < components_.size(); ++i)
      if (IsA<Area>(*components_[i])) static_cast<Area&>(*components_[i]).NoteChange();
  for (SceneObject* child : transform.children()) child->NotePhysicsChange();
}

void SceneObject::OnBecameActive() {
  NotePhysicsChange();
  if (!scene_->live()) return;
  scene_->AwakenSubtree(*this, true);
}

void SceneObject::OnBecameInactive() {
  NotePhysicsChange();
  // Indexed, because a hook that attaches a component may reallocate the vector and would break
  // iterators.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    scene_->sequences().StopAll(c);
    if (c.awoken_ && c.enabled) c.OnDisable();
  }
  for (std::size_t i = 0; i < transform.children().size(); ++i) {
    SceneObject* child = transform.children()[i];
    // A child switched off itself was inactive already, so its subtree is left out.
    if (child->active_self_) child->OnBecameInactive();
  }
}

Component* SceneObject::AddComponent(const ClassInfo& info) { return Attach(info.create()); }

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->object_ = this;
  c->class_index_ = detail::ComponentClassIndex(*c);
  c->has_update_ = c->HasUpdateStep();
  if (IsA<Area>(*c)) has_areas_ = true;
  components_.push_back(std::move(component));
  // Bumped before the hooks below, so they see a new epoch.
  HierarchyChanged();
  c->Attached();
  if (scene_->live() && active_in_hierarchy()) scene_->Awaken(*this, false);
  return c;
}

// Takes the first live child matching each part and never backtracks: with two children "A", "A/B"
// searches only the first. An empty path gives this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (SceneObject* child : current->transform.children())
      if (!child->destroyed_ && child->name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  std::string path = name;
  for (const SceneObject* p = transform.parent(); p; p = p->transform.parent()) path = p->name + "/" + path;
  return path;
}

void SceneObject::SendTriggerEnter(Area& other) {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnTriggerEnter(other);
}
void SceneObject::SendTriggerStay(Area& other) {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnTriggerStay(other);
}
void SceneObject::SendTriggerExit(Area& other) {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnTriggerExit(other);
}
void SceneObject::SendParticleHit(SceneObject& particles) {
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->OnParticleHit(particles);
}

}  // namespace grapnel
