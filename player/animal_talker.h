// AnimalTalker: the level's friend lines (opening, win, angry, puzzle), indexed by friend 0 to 6.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class AnimalTalker : public Component {
  GRAPNEL_COMPONENT(AnimalTalker)
 public:
  std::vector<std::string> StartTalk;
  std::vector<std::string> EndTalk;
  std::vector<std::string> AnrgyTalk;
  std::vector<std::string> PuzzleDialouge;
  /// The level's talker; set when its object is created, so the hero's level start can read it.
  static inline Ref<AnimalTalker> talker;

  void Awake() override;
};

}  // namespace grapnel
