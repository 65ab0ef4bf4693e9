// Activator: show and hide operations for control bindings.
#include "menu/activator.h"

#include "platform/scene_object.h"

namespace grapnel {

namespace {

// Walks the tree below `under` depth first; `under` itself is not tested, even when it bears the
// name.
void HideOthersNamed(SceneObject& under, const SceneObject& keep) {
  for (SceneObject* child : under.transform.children()) {
    if (child != &keep && child->name == keep.name) child->SetActive(false);
    // Hidden children and `keep` are searched too, so deeper matches also go off.
    HideOthersNamed(*child, keep);
  }
}

}  // namespace

void Activator::Describe(ClassBuilder<Activator>& d) {
  GRAPNEL_OPERATIONS(d, Activate, Deactivate, ShowOnly);
}

void Activator::Activate(SceneObject* target) {
  if (target) target->SetActive(true);
}

void Activator::Deactivate(SceneObject* target) {
  if (target) target->SetActive(false);
}

void Activator::ShowOnly(SceneObject* target) {
  if (!target) return;
  // A `target` outside this object's tree is still shown afterwards.
  HideOthersNamed(object(), *target);
  target->SetActive(true);
}

}  // namespace grapnel
