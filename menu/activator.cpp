// Activator: show and hide operations for control bindings.
#include "menu/activator.h"

namespace grapnel {

void Activator::Describe(ClassBuilder<Activator>& d) {
  d.Operation("Activate", &Activator::Activate).Operation("Deactivate", &Activator::Deactivate);
}

void Activator::Activate(SceneObject* target) {
  if (target) target->SetActive(true);
}

void Activator::Deactivate(SceneObject* target) {
  if (target) target->SetActive(false);
}

}  // namespace grapnel
