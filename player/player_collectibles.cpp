// Player: foods, chapter 2 coins and the chapter 3 to 5 items: their icons at level start, the
// pickups, the panels that flash for a while, and the special friends the full sets unlock.
#include "player/player.h"

#include <algorithm>
#include <string>

#include "game/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/ui_image.h"

namespace grapnel {

namespace {

constexpr float kPanelSeconds = 4.0f;       // a panel shows this long after a pickup
constexpr std::size_t kCoinColourSlots = 5;  // the chapter's coins; more icons get more slots
constexpr int kCollected = 1;
constexpr int kFriend5 = 5;
constexpr int kFriend6 = 6;
constexpr std::size_t kFriend5Key = 0;       // entries of UnlockedSpecialAnimals
constexpr std::size_t kFriend6Key = 1;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kJustPicked{0, 1, 0, 1};

/// An icon's colour: its UI image, or its sprite when it is drawn in the world.
Color IconColour(const SceneObject& icon) {
  if (auto* image = icon.GetComponent<UiImage>()) return image->color;
  if (auto* sprite = icon.GetComponent<SpriteRenderer>()) return sprite->color;
  return kWhite;
}

void SetIconColour(SceneObject& icon, Color colour) {
  if (auto* image = icon.GetComponent<UiImage>()) image->color = colour;
  if (auto* sprite = icon.GetComponent<SpriteRenderer>()) sprite->color = colour;
}

/// What differs between the three chapter item sets.
struct ItemSet {
  const Ref<SceneObject>& panel;
  const char* hide_call;
  const std::vector<Ref<SceneObject>>& icons;
  bool& incomplete;
};

/// Shows the set's panel and the picked icon, stores the icon's key, and tells whether every icon
/// of the set is now shown. An empty set is complete at once.
bool TakeItem(Player& hero, const ItemSet& set, const std::string& name) {
  SetActiveIfPresent(set.panel, true);
  hero.Invoke(set.hide_call, kPanelSeconds);
  Store& store = hero.engine().store();
  for (const auto& icon : set.icons) {
    if (!icon || icon->name != name) continue;
    icon->SetActive(true);
    SetIconColour(*icon, kWhite);
    store.SetInt(icon->name, kCollected);
  }
  set.incomplete = std::any_of(set.icons.begin(), set.icons.end(),
                               [](const Ref<SceneObject>& icon) { return icon && !icon->active_in_hierarchy(); });
  return !set.incomplete;
}

}  // namespace

void Player::StartCollectibles() {
  Store& store = engine().store();

  // 1. Foods collected before are shown; the others keep the scene's state, in white.
  for (const auto& icon : FoodsImages) {
    if (!icon) continue;
    if (store.GetInt(icon->name) == kCollected)
      icon->SetActive(true);
    else
      SetIconColour(*icon, kWhite);
  }

  // 2. Chapter items: shown in white when collected, hidden when not.
  for (const auto* icons : {&Chapter3Items, &Chapter4Items, &Chapter5Items}) {
    for (const auto& icon : *icons) {
      if (!icon) continue;
      const bool held = store.GetInt(icon->name) == kCollected;
      icon->SetActive(held);
      if (held) SetIconColour(*icon, kWhite);
    }
  }

  // 3. The special friends' buttons come with the friends' level start.

  // 4. Coins keep the colours the scene gives them for when they are collected.
  GetThem.assign(std::max(kCoinColourSlots, Chapter2Coins.size()), Color{});
  for (std::size_t i = 0; i < Chapter2Coins.size(); ++i)
    if (Chapter2Coins[i]) GetThem[i] = IconColour(*Chapter2Coins[i]);
  ColourCoins();
}

void Player::ColourCoins() {
  Store& store = engine().store();
  for (std::size_t i = 0; i < Chapter2Coins.size() && i < GetThem.size(); ++i) {
    SceneObject* icon = Chapter2Coins[i].get();
    if (icon) SetIconColour(*icon, store.GetInt(icon->name) != 0 ? GetThem[i] : kWhite);
  }
}

void Player::PlayPickup(const SceneObject& where) {
  if (Pickup) Pickup->Play();
  if (PickupEffect) scene().Clone(*PickupEffect, where.transform.position(), where.transform.rotation());
}

void Player::PickUpFood(SceneObject& food) {
  const std::string name = food.name;
  PlayPickup(food);
  engine().store().SetInt(name, kCollected);
  scene().Destroy(&food);
  SetActiveIfPresent(FoodImagesHolder, true);
  Invoke("DisableFoodImage", kPanelSeconds);
  for (const auto& icon : FoodsImages) {
    if (!icon || icon->name != name) continue;
    icon->SetActive(true);
    SetIconColour(*icon, kJustPicked);
  }
}

void Player::PickUpCoin(SceneObject& coin) {
  PlayPickup(coin);
  engine().store().SetInt(coin.name, kCollected);
  scene().Destroy(&coin);
  SetActiveIfPresent(Chapter2Coin, true);
  Invoke("DisableChapter2Coins", kPanelSeconds);
  ColourCoins();
}

void Player::Chapter3SpecialItem(const std::string& Namee) {
  if (!TakeItem(*this, {Chapter3Special, "DisableChapter3", Chapter3Items, Didntunlockc3}, Namee)) return;
  if (kFriend5Key < UnlockedSpecialAnimals.size())
    engine().store().SetInt(UnlockedSpecialAnimals[kFriend5Key], kCollected);
  ChangePlayer(kFriend5);
  SetAnimal();
}

void Player::Chapter4SpecialItem(const std::string& Namee) {
  if (!TakeItem(*this, {Chapter4Special, "DisableChapter4", Chapter4Items, Didntunlockc4}, Namee)) return;
  if (kFriend6Key < UnlockedSpecialAnimals.size())
    engine().store().SetInt(UnlockedSpecialAnimals[kFriend6Key], kCollected);
  ChangePlayer(kFriend6);
  SetAnimal();
}

void Player::Chapter5Item(const std::string& Namee) {
  if (!TakeItem(*this, {Chapter5Special, "DisableChapter5", Chapter5Items, DidntUnlock5}, Namee)) return;
  engine().store().SetInt(kChapter5ItemsCompleteKey, kCollected);
}

void Player::DisableFoodImage() { SetActiveIfPresent(FoodImagesHolder, false); }
void Player::DisableChapter2Coins() { SetActiveIfPresent(Chapter2Coin, false); }
void Player::DisableChapter3() { SetActiveIfPresent(Chapter3Special, false); }
void Player::DisableChapter4() { SetActiveIfPresent(Chapter4Special, false); }
void Player::DisableChapter5() { SetActiveIfPresent(Chapter5Special, false); }

}  // namespace grapnel
