// GetNumber: the pairs tile's face animation and its finish.
#include "puzzles/get_number.h"

#include "game/contact_names.h"
#include "platform/anim/animator.h"

namespace grapnel {

namespace {
constexpr const char* kOpenTrigger = "OpenIs";
constexpr const char* kCloseTrigger = "CloseIs";
constexpr const char* kFinishTrigger = "Finish";
constexpr const char* kFinishedBool = "FinishedForever";
}  // namespace

void GetNumber::Describe(ClassBuilder<GetNumber>& d) {
  GRAPNEL_FIELDS(d, TheNumber, anima);
  GRAPNEL_OPERATIONS(d, OpenIt, CloseIt, IsDone);
}

// OpenIt and CloseIt only fire a trigger; the tile keeps no record of which face is up.
void GetNumber::OpenIt() {
  if (anima) anima->SetTrigger(kOpenTrigger);
}

void GetNumber::CloseIt() {
  if (anima) anima->SetTrigger(kCloseTrigger);
}

void GetNumber::IsDone() {
  // Untagged before the anima test, so a matched tile without an animator also stops being picked.
  object().tag = kUntaggedTag;
  if (!anima) return;
  anima->SetTrigger(kFinishTrigger);
  // No method of this class clears the bool, so the finished state outlasts the trigger.
  anima->SetBool(kFinishedBool, true);
}

}  // namespace grapnel
