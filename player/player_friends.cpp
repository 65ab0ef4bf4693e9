// Player: the seven friends (their table, selection and pages) and the timed abilities.
#include "player/player.h"

#include <iterator>
#include <string>
#include <vector>

#include "game/game_hold.h"
#include "game/hero_weapon.h"
#include "game/level_trap.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "player/animal_talker.h"

namespace grapnel {

namespace {

/// What each friend brings.
struct FriendRow {
  float hook_speed;
  int lives;
  float fan_push;
  int ability_uses;
  Vec2 hit_area;
};

// The row number is the friend index. kAbilitySeconds, kAbilityEnds and the switch in UseAbillty
// follow the same order, so a new or moved row needs the same change there. Row 3, for example,
// gives hook speed 11.5, 3 lives, fan push 8, 2 ability uses and a 0.6 by 0.75 hit area.
constexpr FriendRow kFriends[] = {
    {10.0f, 5, 5, 5, {0.85f, 0.85f}},
    {10.5f, 4, 6, 4, {0.85f, 0.75f}},
    {11.0f, 3, 7, 3, {0.85f, 0.75f}},
    {11.5f, 3, 8, 2, {0.6f, 0.75f}},
    {12.0f, 2, 9, 2, {0.75f, 0.75f}},
    {11.0f, 5, 4, 4, {0.85f, 0.9f}},
    {11.0f, 4, 3, 3, {0.85f, 1.0f}},
};
constexpr int kFriendCount = static_cast<int>(std::size(kFriends));

// Shown only briefly: StartFriends ends in SetAnimal, which replaces it with the uses from row 0.
constexpr int kStartAbilityUses = 5;        // before a friend is applied
constexpr int kRegularPageEnd = 5;          // AnimalUi entries 0 to 4 are the regular page
constexpr int kSpecialPage = 5;             // AnimalUi entry 5 is the special friends' page
constexpr Color kAbilityButtonColor{0.1648485f, 0.1545454f, 0.34f, 1.0f};
constexpr float kAbilityUsableAlpha = 1.0f;
constexpr float kAbilityDimmedAlpha = 0.5f;
constexpr Color kOpaqueWhite{1, 1, 1, 1};
constexpr float kShrinkFactor = 3.0f;       // friend 1 shrinks to a third
constexpr float kHookSpeedBoost = 2.0f;     // friend 4 doubles the hook speed
constexpr float kCircleRenewInterval = 0.25f;
constexpr float kLifeAfterKillDelay = 3.0f;
constexpr int kShrinkingFriend = 1;        // the friend whose ability shrinks him
constexpr int kUnlocked = 1;               // stored value of an available extra friend

// Ability lengths, by friend.
constexpr float kAbilitySeconds[] = {2.0f, 5.5f, 4.5f, 4.0f, 4.0f, 2.1f, 1.0f};
// The names count from 1 while friends count from 0: friend 3 ends through ReturnP4Abillty after 4
// seconds. The calls are made by name, so renaming one of these methods means changing its text
// here too.
constexpr const char* kAbilityEnds[] = {"ReturnP1Abillty", "ReturnP2Abillty", "ReturnP3Abillty", "ReturnP4Abillty",
                                        "ReturnP5Abillty", "ReturnP6Abillty", "ReturnP7Abillty"};

bool IsFriend(int id) { return id >= 0 && id < kFriendCount; }

// Null for a negative index or one past the end, so callers can test and use the entry in one
// step. The pointer leads into the list itself and is good only until the list is resized.
template <class T>
const T* Entry(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

void PlayEffect(const Ref<ParticleEffect>& effect) {
  if (effect) effect->Play();
}
void StopEffect(const Ref<ParticleEffect>& effect) {
  if (effect) effect->Stop();
}
}  // namespace

void Player::StartFriends() {
  if (AbilltyButton) AbilltyButton->object().SetActive(false);
  haveAbillty = kStartAbilityUses;
  if (auto first = Entry(ButtonImages, 0)) SetActiveIfPresent(*first, true);
  ShowAbilityCount();
  SetAbilityButtonAlpha(kAbilityUsableAlpha);

  // The two lists are paired by position: key i unlocks button i of NewAnimals. One unlocked
  // friend is enough to show the button to their page.
  for (int i = 0; i < static_cast<int>(UnlockedSpecialAnimals.size()); ++i) {
    if (engine().store().GetInt(UnlockedSpecialAnimals[i]) != kUnlocked) continue;
    SetActiveIfPresent(MoreAnimalsButton, true);
    if (auto button = Entry(NewAnimals, i)) SetActiveIfPresent(*button, true);
  }

  // Has to run before ChangePlayer, which reads the hit-box size from Values. The first seven
  // entries are overwritten from the table whatever the scene holds; entries beyond them are kept.
  if (Values.size() < static_cast<std::size_t>(kFriendCount)) Values.resize(kFriendCount);
  for (int i = 0; i < kFriendCount; ++i) Values[i] = Vec3(kFriends[i].hit_area.x, kFriends[i].hit_area.y, 0);

  // ChangePlayer sets OurAnimal and SetAnimal reads it, so the order matters here and wherever a
  // friend is switched.
  ChangePlayer(0);
  SetAnimal();
}

// Each lookup stands alone: a missing picture, line or size leaves the previous friend's value in
// place.
void Player::ChangePlayer(int ID) {
  Manager* manager = Manager::manage.get();
  if (manager) manager->charcterSelected = true;
  if (Image)
    if (auto picture = Entry(Charcters, ID)) Image->picture = *picture;
  if (AnimalTalker* talker = AnimalTalker::talker.get()) {
    if (auto line = Entry(talker->StartTalk, ID)) Talk = *line;
    // The win line may belong to another friend. With ID 1, AnimalToSave 3 and EndTalkOnPlayer
    // false, Talk and Talk3 come from entry 1 but Talk2 from entry 3.
    if (auto line = Entry(talker->EndTalk, EndTalkOnPlayer ? ID : AnimalToSave)) Talk2 = *line;
    if (auto line = Entry(talker->AnrgyTalk, ID)) Talk3 = *line;
  }
  OurAnimal = ID;
  if (PlayerHitBox)
    if (auto size = Entry(Values, ID)) PlayerHitBox->size = size->xy();
}

void Player::SetAnimal() {
  Manager* manager = Manager::manage.get();
  // An index outside the table skips the row, so speed, lives and uses stay as they were; the
  // label and icons below are still refreshed.
  if (IsFriend(OurAnimal)) {
    const FriendRow& row = kFriends[OurAnimal];
    HookSpeed = row.hook_speed;
    if (manager) {
      manager->Lives = row.lives;
      manager->OrginalLives = row.lives;
    }
    FanPushPower = row.fan_push;
    haveAbillty = row.ability_uses;
    // The full size is saved when the friend is applied, not when he shrinks; ReturnP2Abillty puts
    // this value back.
    if (OurAnimal == kShrinkingFriend && SizeThis) orgsize = SizeThis->transform.local_scale().xy();
  }
  orgHookSpeed = HookSpeed;
  ShowAbilityCount();
  for (auto& icon : ButtonImages) SetActiveIfPresent(icon, false);
  if (auto icon = Entry(ButtonImages, OurAnimal)) SetActiveIfPresent(*icon, true);
  if (manager && manager->LiveDisplay) manager->LiveDisplay->text = std::to_string(manager->Lives);

  // Fans push as hard as the friend allows.
  for (LevelTrap* trap : scene().FindAll<LevelTrap>())
    if (trap->IsFan()) trap->SetPushPower(FanPushPower);
}

// An Id other than 0 or 5 changes nothing. For 0, every page is hidden first, which also closes
// the special one, and then the regular entries are shown again.
void Player::SetAnimalPanel(int Id) {
  const int pages = static_cast<int>(AnimalUi.size());
  if (Id == kSpecialPage) {
    if (auto special = Entry(AnimalUi, kSpecialPage)) SetActiveIfPresent(*special, true);
    for (int i = 0; i < kRegularPageEnd && i < pages; ++i) SetActiveIfPresent(AnimalUi[i], false);
  } else if (Id == 0) {
    for (auto& page : AnimalUi) SetActiveIfPresent(page, false);
    for (int i = 0; i < kRegularPageEnd && i < pages; ++i) SetActiveIfPresent(AnimalUi[i], true);
  }
}

void Player::UseAbillty() {
  if (KillOnce) return;
  Manager* manager = Manager::manage.get();
  // Tested before DoingIt, so a press during the last ability can already bring up the refill
  // panel. Once AbOnceGet is set, or while the panel is open, the press does nothing.
  if (haveAbillty <= 0) {
    // No use left: offer the one free refill, with the game held still.
    if (manager && !manager->AbOnceGet && !(manager->MoreAbility && manager->MoreAbility->active_self())) {
      // The ability refill and the free revive exclude each other: one button and text pair is
      // shown, the other hidden.
      SetActiveIfPresent(manager->FreeButton, true);
      SetActiveIfPresent(manager->FreeTxt, true);
      SetActiveIfPresent(manager->FreeReviveButton, false);
      SetActiveIfPresent(manager->FreeReviveTxt, false);
      HoldGame(engine(), manager->MoreAbility);
    }
    return;
  }
  // One ability at a time. This also keeps the shrink and the speed boost from being applied twice
  // over.
  if (DoingIt) return;

  const bool second_sound = engine().random.Range(0, 2) == 1;
  if (const Ref<AudioSource>& sound = second_sound ? AbilltySound2 : AbilltySound) sound->Play();
  if (!IsFriend(OurAnimal)) return;

  SetAbilityButtonAlpha(kAbilityDimmedAlpha);
  DoingIt = true;
  --haveAbillty;
  ShowAbilityCount();
  switch (OurAnimal) {
    case 0:
      if (circleTrigger) circleTrigger->object().SetActive(true);
      PlayEffect(animaCircle);
      break;
    case 1:
      PlayEffect(P2Effect);
      if (SizeThis) {
        const Vec3 s = SizeThis->transform.local_scale();
        // A scale of 1.5 by 1.5 becomes 0.5 by 0.5 until ReturnP2Abillty runs.
        SizeThis->transform.SetLocalScale(Vec3(s.x / kShrinkFactor, s.y / kShrinkFactor, 0));
      }
      break;
    case 2:
      PlayEffect(P3Effect3);
      PlayEffect(P3Effect);
      Immoral = true;
      // Lets go of a bat's hold at once, so that the pull is no longer suspended.
      BatFrozen = false;
      if (FriendImage) FriendImage->enabled = false;
      break;
    case 3:
      if (hookSprite) hookSprite->color = kOpaqueWhite;
      if (HookKiller) {
        HookKiller->SetActive(true);
        if (HeroWeapon* killer = HookKiller->GetComponent<HeroWeapon>()) killer->ArmForHero();
      }
      break;
    case 4:
      PlayEffect(P5Effect);
      PlayEffect(P3Effect);
      // With the table's speed of 12 the hook flies at 24 for 4 seconds.
      HookSpeed *= kHookSpeedBoost;
      break;
    case 5:
      if (circleTrigger) circleTrigger->object().SetActive(true);
      PlayEffect(animaCircle);
      // Starts without delay and repeats until ReturnP6Abillty cancels it; it does not end by
      // itself.
      InvokeRepeating("Player6GoesAgain", 0, kCircleRenewInterval);
      break;
    case 6:
      PlayEffect(animaCircle);
      if (Arrows)
        for (auto& point : PointsOfArrows)
          if (point) scene().Clone(*Arrows, point->transform.position(), point->transform.rotation());
      break;
  }
  // An end call still pending from before is dropped, so it cannot cut this use short.
  CancelInvoke(kAbilityEnds[OurAnimal]);
  Invoke(kAbilityEnds[OurAnimal], kAbilitySeconds[OurAnimal]);
}

void Player::ReturnP1Abillty() {
  if (circleTrigger) circleTrigger->object().SetActive(false);
  EndAbility();
}

void Player::ReturnP2Abillty() {
  // Sets the saved size instead of multiplying by three, so no rounding error builds up over
  // several uses.
  if (SizeThis) SizeThis->transform.SetLocalScale(Vec3(orgsize.x, orgsize.y, 0));
  EndAbility();
}

void Player::ReturnP3Abillty() {
  StopEffect(P3Effect3);
  PlayEffect(P3Effect2);
  if (FriendImage) FriendImage->enabled = true;
  Immoral = false;
  EndAbility();
}

void Player::ReturnP4Abillty() {
  SetActiveIfPresent(HookKiller, false);
  if (hookSprite) hookSprite->color = orgHookColor;
  EndAbility();
}

void Player::ReturnP5Abillty() {
  StopEffect(P5Effect);
  HookSpeed = orgHookSpeed;
  EndAbility();
}

void Player::ReturnP6Abillty() {
  // Cancelled before the circle is switched off, since a further repeat would switch it on again.
  CancelInvoke("Player6GoesAgain");
  if (circleTrigger) circleTrigger->object().SetActive(false);
  StopEffect(animaCircle);
  EndAbility();
}

void Player::ReturnP7Abillty() { EndAbility(); }

void Player::EndAbility() {
  DoingIt = false;
  // With no uses left the button stays dimmed, though it still answers presses by way of the
  // refill offer.
  if (haveAbillty > 0) SetAbilityButtonAlpha(kAbilityUsableAlpha);
}

void Player::Player6GoesAgain() {
  // Stopped and played again so that the effect restarts at each renewal.
  StopEffect(animaCircle);
  if (circleTrigger) circleTrigger->object().SetActive(true);
  PlayEffect(animaCircle);
}

void Player::touchedEnemyAbillty4() {
  PlayEffect(P4Effect);
  Invoke("GetSetLive", kLifeAfterKillDelay);
}

void Player::GetSetLive() {
  if (Manager* manager = Manager::manage.get()) manager->GetLive();
}

void Player::ReceiveAbilityFree() {
  // Only ever raises the count: friend 2 with 0 uses left goes to 3, while a count already at or
  // above the table's is kept.
  if (IsFriend(OurAnimal) && haveAbillty < kFriends[OurAnimal].ability_uses) haveAbillty = kFriends[OurAnimal].ability_uses;
  ShowAbilityCount();
  Manager* manager = Manager::manage.get();
  // Without a manager an empty Ref is passed, so ResumeGame is called either way.
  ResumeGame(engine(), manager ? manager->MoreAbility : Ref<SceneObject>());
}

void Player::SetAbilityButtonAlpha(float alpha) {
  if (!AbilltyButton) return;
  Color c = kAbilityButtonColor;
  c.a = alpha;
  AbilltyButton->color = c;
}

void Player::ShowAbilityCount() {
  if (HaveAbTxt) HaveAbTxt->text = std::to_string(haveAbillty);
}

}  // namespace grapnel
