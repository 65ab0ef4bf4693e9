// LockMarks: locks follow the interactable flag of the chapter cards' buttons.
#include "menu/lock_marks.h"

#include "platform/scene_object.h"
#include "platform/ui/button.h"

namespace grapnel {

void LockMarks::Describe(ClassBuilder<LockMarks>& d) { GRAPNEL_FIELDS(d, Cards, Locks); }

void LockMarks::Update() {
  for (std::size_t i = 0; i < Locks.size(); ++i) {
    if (!Locks[i]) continue;
    const bool locked = i < Cards.size() && Cards[i] && !Cards[i]->interactable;
    if (Locks[i]->active_self() != locked) Locks[i]->SetActive(locked);
  }
}

}  // namespace grapnel
