// AnimalTalker: the friend lines; registers itself at creation so the hero's level start finds it.
#include "player/animal_talker.h"

namespace grapnel {

void AnimalTalker::Describe(ClassBuilder<AnimalTalker>& d) {
  d.Field("StartTalk", &AnimalTalker::StartTalk)
      .Field("EndTalk", &AnimalTalker::EndTalk)
      .Field("AnrgyTalk", &AnimalTalker::AnrgyTalk)
      .Field("PuzzleDialouge", &AnimalTalker::PuzzleDialouge);
}

void AnimalTalker::Awake() { talker = this; }

}  // namespace grapnel
