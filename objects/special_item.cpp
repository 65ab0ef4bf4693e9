// SpecialItem: the chapter item's picture and its pickup by the hero.
#include "objects/special_item.h"

#include "platform/audio/audio_source.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "game/contact_names.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr int kChapter3Item = 0;
constexpr int kChapter4Item = 1;
constexpr int kChapter5Item = 2;

}  // namespace

void SpecialItem::Describe(ClassBuilder<SpecialItem>& d) {
  GRAPNEL_FIELDS(d, nameOfItem, ply, TheType, TheSort, Hold, them, StopSprite);
}

void SpecialItem::Start() {
  ply = Player::ply;
  if (StopSprite || !Hold) return;
  if (TheSort >= 0 && TheSort < static_cast<int>(them.size())) Hold->picture = them[TheSort];
}

void SpecialItem::OnTriggerEnter(Area& other) {
  // Both of the hero's areas may touch the item in one step; it is taken once.
  if (object().destroyed() || other.object().tag != kPlayerTag) return;
  Player* hero = ply.get();
  if (!hero) return;
  if (hero->Pickup) hero->Pickup->Play();
  if (hero->PickupEffect)
    scene().Clone(*hero->PickupEffect, transform().position(), transform().rotation());
  switch (TheType) {
    case kChapter3Item: hero->Chapter3SpecialItem(nameOfItem); break;
    case kChapter4Item: hero->Chapter4SpecialItem(nameOfItem); break;
    case kChapter5Item: hero->Chapter5Item(nameOfItem); break;
    default: break;
  }
  scene().Destroy(&object());
}

}  // namespace grapnel
