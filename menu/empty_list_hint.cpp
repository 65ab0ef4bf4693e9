// EmptyListHint: shows its hint while every entry of its list is hidden.
#include "menu/empty_list_hint.h"

#include "platform/scene_object.h"

namespace grapnel {

void EmptyListHint::Describe(ClassBuilder<EmptyListHint>& d) { GRAPNEL_FIELDS(d, Entries, Hint); }

void EmptyListHint::Update() {
  if (!Hint) return;
  bool any = false;
  for (const Ref<SceneObject>& entry : Entries) any = any || (entry && entry->active_self());
  if (Hint->active_self() == any) Hint->SetActive(!any);
}

}  // namespace grapnel
