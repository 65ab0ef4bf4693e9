// Player: a hit and its death, the protection after a respawn, items the hero carries, the scare.
#include "player/player.h"

#include "game/contact_names.h"
#include "game/pursuer.h"
#include "game/typed_text.h"
#include "level/manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace grapnel {

namespace {

constexpr float kProtectionSeconds = 2.0f;
constexpr Color kProtectedTint{1, 1, 1, 0.35f};
constexpr Color kOpaqueWhite{1, 1, 1, 1};

/// Where the tear sits on the death screen's picture of each friend.
constexpr Vec3 kTearPlaces[] = {{22, 8, 0}, {80, -50, 0}, {65, -20, 0}, {40, -9, 0},
                                {50, -20, 0}, {17, -4, 0}, {17, -4, 0}};
constexpr int kTearPlaceCount = static_cast<int>(std::size(kTearPlaces));

}  // namespace

void Player::KillPlayer() {
  // A won level cannot be lost: hazards that call without testing GameWon (explosions, spike
  // particles) would otherwise end the win routine with the hidden hero.
  if (Immoral || KillOnce || GameWon) return;
  BatFrozen = false;
  const bool known_friend = OurAnimal >= 0 && OurAnimal < kTearPlaceCount;
  if (Tear && known_friend) {
    // UI is laid out by its rect, so the tear moves there too when it has one.
    Tear->transform().SetLocalPosition(kTearPlaces[OurAnimal]);
    if (auto* rect = Tear->GetComponent<UiRect>()) rect->anchored_position = kTearPlaces[OurAnimal].xy();
  }
  if (DeathAnimalImage && OurAnimal >= 0 && OurAnimal < static_cast<int>(Charcters.size()))
    DeathAnimalImage->picture = Charcters[OurAnimal];
  ClearLine(dil);
  ClearLine(dil2);
  if (DeathEffect) scene().Clone(*DeathEffect, transform().position(), transform().rotation());
  if (Hook) Hook->SetActive(false);
  HookOn = false;
  OnceGo = false;
  PlayerGo = false;
  if (Manager* manager = Manager::manage.get()) manager->PlayerDead();
  KillOnce = true;
  // A hidden hero ignores the platform leaving him, so he would stay its child and drift with it
  // from the checkpoint after the respawn; he leaves the platform as he dies instead.
  LeavePlatform();
  object().SetActive(false);
}

void Player::PauseDamager() {
  if (Image) Image->color = kProtectedTint;
  Damagable = false;
  Invoke("returnDamager", kProtectionSeconds);
}

void Player::returnDamager() {
  if (Image) Image->color = kOpaqueWhite;
  KillOnce = false;
  WaitforStart = true;
  Damagable = true;
  if (Chapter1Boss)
    if (Pursuer* pursuer = scene().FindFirst<Pursuer>()) pursuer->ResumeChase();
}

void Player::CallScare() {
  Manager* manager = Manager::manage.get();
  if (!manager) return;
  if (manager->Music) manager->Music->UnPause();
  if (manager->Scare)
    scene().Destroy(manager->Scare.get());
  else if (manager->Scare2)
    scene().Destroy(manager->Scare2.get());
}

void Player::PickUpItem(SceneObject& item) {
  if (Pickup) Pickup->Play();
  if (PickupEffect) scene().Clone(*PickupEffect, item.transform.position(), item.transform.rotation());
  pickOnce = true;
  if (KeyPoint) {
    item.transform.SetParent(KeyPoint.get());
    item.transform.SetLocalPosition(Vec3(0, 0, 0));
  }
}

}  // namespace grapnel
