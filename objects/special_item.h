// SpecialItem: a chapter 3, 4 or 5 item placed in a level; the hero takes it by touching it.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class Player;
class SpriteRenderer;

class SpecialItem : public Component {
  GRAPNEL_COMPONENT(SpecialItem)
 public:
  /// The icon name of this item, which is also its stored key.
  std::string nameOfItem;
  /// The hero, taken when the level starts.
  Ref<Player> ply;
  /// 0: chapter 3 item, 1: chapter 4 item, 2: chapter 5 item; any other value only plays the pickup.
  int TheType = 0;
  /// Index into `them` of the picture to show.
  int TheSort = 0;
  Ref<SpriteRenderer> Hold;
  std::vector<std::string> them;
  /// Keeps the scene's picture instead of them[TheSort].
  bool StopSprite = false;

  /// Level start: takes the hero and shows the chosen picture.
  void Start() override;
  /// A body tagged "Player": the pickup sound and effect, the hero's item operation for TheType,
  /// and the item is gone. Taken even while the hero is Immoral.
  void OnTriggerEnter(Area& other) override;
};

}  // namespace grapnel
