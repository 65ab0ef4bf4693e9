// AnimalTalker: the friend lines; registers itself at creation so the hero's level start finds it.
#include "player/animal_talker.h"

namespace grapnel {

void AnimalTalker::Describe(ClassBuilder<AnimalTalker>& d) {
  GRAPNEL_FIELDS(d, StartTalk, EndTalk, AnrgyTalk, PuzzleDialouge);
}

void AnimalTalker::Awake() { talker = this; }

}  // namespace grapnel
