// Player: the hero's fields, level start, the per-frame movement and input, and the hook operations.
#include "player/player.h"

#include "game/contact_names.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace grapnel {

namespace {

// Movement tuning.
constexpr float kPullSpeedFactor = 0.85f;   // the hero is pulled at this fraction of the hook speed
constexpr float kLeverSpeed = 500.0f;       // the pull button's lever, units per second
constexpr float kShrinkDivisor = 2.5f;      // gate-win shrink: scale lost per second is 1 / this
constexpr float kShrinkEndScale = 0.1f;     // at or below this x scale the picture is hidden
constexpr float kFirstChainLength = 1.0f;   // the chain length at which the first link shows
constexpr float kAngryTapWindow = 1.25f;    // taps counted together toward the angry line
constexpr int kAngryTapCount = 4;           // more taps than this in the window: the angry line
constexpr float kHookStillDelay = 0.25f;    // a stopped hook counts as still after this
constexpr const char* kPullKey = "space";

constexpr Color kReachColor{0.4f, 0.9f, 1.0f, 0.6f};
constexpr Color kHookLineColor{1.0f, 0.85f, 0.3f, 0.9f};

/// Moves a lever graphic toward a point. UI objects are placed by their rect, so when both carry
/// one the anchored position moves; otherwise the transform does.
void StepLever(SceneObject& lever, SceneObject& point, float max_step) {
  UiRect* lever_rect = lever.GetComponent<UiRect>();
  UiRect* point_rect = point.GetComponent<UiRect>();
  if (lever_rect && point_rect) {
    Vec3 p = StepToward3D(Vec3(lever_rect->anchored_position), Vec3(point_rect->anchored_position), max_step);
    lever_rect->anchored_position = p.xy();
    return;
  }
  lever.transform.SetPosition(StepToward3D(lever.transform.position(), point.transform.position(), max_step));
}

/// The hero's own solid box (his trigger area for contacts may be a box too).
BoxArea* SolidBoxArea(SceneObject& hero) {
  BoxArea* first = nullptr;
  for (auto& c : hero.components()) {
    auto* box = dynamic_cast<BoxArea*>(c.get());
    if (!box) continue;
    if (!box->is_trigger) return box;
    if (!first) first = box;
  }
  return first;
}

}  // namespace

void Player::DescribeDebug(DebugDraw& draw) const {
  const Vec2 hero = transform().position().xy();
  // Link k shows once the hook is kFirstChainLength + k * doubler away; the last one runs out.
  const float last_link = Chains.empty() ? 0.0f : static_cast<float>(Chains.size() - 1);
  draw.Circle(hero, kFirstChainLength + doubler * last_link, kReachColor);
  if ((HookGo || HookOn) && Hook) draw.Line(hero, Hook->transform.position().xy(), kHookLineColor);
}

void Player::Describe(ClassBuilder<Player>& d) {
  // Fields in the level designer's order (the class reference lists them so).
  GRAPNEL_FIELDS(d, NextLevel, spriteAnim, Hook, DeathEffect, KeyPoint, RecordPoint, WinScreen,
      PickupEffect, Rotater, HookAudioDestroy, Chains, HookPoint, Cam, Chapter1Boss, HookSpeed,
      ChainLimitFloat, doubler, HookGo, PlayerGo, HookOn, OnceGo, KillOnce, GameWon, WaitforStart,
      Damagable, ChainLimit, pickOnce, DontTimeSet, dis, FanPushPower, clickCount, Talk, Talk2,
      Talk3, Talk4, EndTalkOnPlayer, dil, dil2, Charcters, Image, SpriteHolder, BatFrozen, Stop,
      respawnEffect, WalkingEffect, Pickup, Pull, HookSound, dialSound, RejectSound, PlayerHitBox,
      Values, AnimalToSave, OurAnimal, DeathAnimalImage, Tear, FoodImagesHolder, Chapter2Coin,
      Chapter3Special, Chapter4Special, Chapter5Special, FoodsImages, Chapter2Coins, Chapter3Items,
      Chapter4Items, Chapter5Items, UnlockedSpecialAnimals, GateWinning, Didntunlockc3,
      Didntunlockc4, DidntUnlock5, downx, downy, AnimalUi, NewAnimals, MoreAnimalsButton, GetThem,
      PullNowHook, OtherButton, moveIt, PointA, PointB, DoingIt, haveAbillty, HaveAbTxt,
      AbilltyButton, ButtonImages, AbilltySound, AbilltySound2, animaCircle, circleTrigger, orgsize,
      SizeThis, P2Effect, Immoral, FriendImage, P3Effect, P3Effect2, P3Effect3, P4Effect,
      HookKiller, hookSprite, orgHookColor, orgHookSpeed, P5Effect, Arrows, PointsOfArrows,
      HookStoppedNow);
  // Movement.
  GRAPNEL_OPERATIONS(d, StopPlayer, ReturnPlayerFromStop, GoPlayer, HookEnded, HookStopped,
      HookStopFinal, CallThePull, CallThePull2, checkPull, CheckAb, ClickAB, returnClick);
  // Hits.
  GRAPNEL_OPERATIONS(d, KillPlayer, PauseDamager, returnDamager, CallScare);
  // Friends and abilities.
  GRAPNEL_OPERATIONS(d, ChangePlayer, SetAnimal, SetAnimalPanel, UseAbillty, ReturnP1Abillty,
      ReturnP2Abillty, ReturnP3Abillty, ReturnP4Abillty, ReturnP5Abillty, ReturnP6Abillty,
      ReturnP7Abillty, Player6GoesAgain, touchedEnemyAbillty4, GetSetLive, ReceiveAbilityFree);
  // Winning.
  GRAPNEL_OPERATIONS(d, GateWin, CallWin, DisableGateWinning);
  GRAPNEL_SEQUENCES(d, GateWinner, Dial2);
  // Collectibles.
  GRAPNEL_OPERATIONS(d, Chapter3SpecialItem, Chapter4SpecialItem, Chapter5Item, DisableFoodImage,
      DisableChapter2Coins, DisableChapter3, DisableChapter4, DisableChapter5);
  // Dialogues.
  GRAPNEL_OPERATIONS(d, CallDial, CallEndDialougeViaButton, PuzzleCallDia, SkipPuzzleDialouge);
  GRAPNEL_SEQUENCES(d, Dial, Dial3, PuzzleFinishedDialouge);
}

void Player::Awake() {
  ply = this;
  current = this;
}

void Player::ShowLoadingScreen() { SetActiveIfPresent(WinScreen, true); }

void Player::ShowAbilityControl() {
  if (AbilltyButton) AbilltyButton->object().SetActive(true);
}

void Player::PlayRespawnEffect() {
  if (respawnEffect) respawnEffect->Play();
}

void Player::Start() {
  if (hookSprite) orgHookColor = hookSprite->color;
  FriendImage = Image;
  SizeThis = &object();
  Cam = Camera::Main(scene());
  PlayerHitBox = SolidBoxArea(object());
  Damagable = true;
  homeParent = transform().parent();
  if (Hook) hookScale = Hook->transform.lossy_scale();

  StartCollectibles();
  StartFriends();
}

void Player::Update() {
  const float dt = engine().time.delta();
  const Input& input = engine().input;
  Transform& self = transform();

  // 1. Lever out while the pull button is held.
  if (input.primary.held && !GameWon && PullNowHook && !Stop && moveIt && PointB)
    StepLever(*moveIt, *PointB, kLeverSpeed * dt);

  // 2. Lever back once it is released.
  if (!PullNowHook && moveIt && PointA) StepLever(*moveIt, *PointA, kLeverSpeed * dt);

  // 3. Gate-win shrink: the hero disappears into the gate; nothing else runs.
  if (GateWinning) {
    if (SpriteHolder) {
      Transform& holder = SpriteHolder->transform;
      if (holder.local_scale().x > kShrinkEndScale) {
        downx -= dt / kShrinkDivisor;
        downy -= dt / kShrinkDivisor;
        holder.SetLocalScale(Vec3(downx, downy, 0));
      }
      if (holder.local_scale().x <= kShrinkEndScale) SpriteHolder->SetActive(false);
    }
    return;
  }

  // 4. Pull movement along the chain to the hook.
  if (PlayerGo && HookOn && !BatFrozen && !Stop && Hook) {
    if (WalkingEffect && !WalkingEffect->IsEmitting()) WalkingEffect->Play();
    const Vec3 hook_position = Hook->transform.position();
    self.SetPosition(StepToward2D(self.position(), hook_position, HookSpeed * kPullSpeedFactor * dt));
    if (SamePosition(self.position(), hook_position) || SamePosition(self.local_position(), hook_position)) {
      if (spriteAnim) spriteAnim->SetBool("Pull", false);
      if (WalkingEffect) WalkingEffect->Stop();
      Hook->SetActive(false);
      HookOn = false;
      PlayerGo = false;
    }
  }

  // 5. Facing follows the pointer while the hook is idle or flying.
  if (!PlayerGo && !HookOn && SpriteHolder) {
    if (Camera* main = Camera::Main(scene())) {
      const Vec3 pointer = main->ScreenToWorld(input.pointer);
      const float facing = pointer.x > self.position().x ? 1.0f : -1.0f;
      SpriteHolder->transform.SetLocalScale(Vec3(facing, SpriteHolder->transform.local_scale().y, 0));
    }
  }

  // 6. No input until the opening dialogue has ended.
  if (!WaitforStart) return;

  // 7. Angry taps: too many throws in a short time and the hero complains.
  if (clickCount > kAngryTapCount) {
    StopSequence("Dial3");
    StartSequence("Dial3");
    clickCount = 0;
  }

  // 8. Throw.
  Manager* manager = Manager::manage.get();
  const bool paused = manager && manager->Paused;
  if (input.primary.pressed && !PullNowHook && !OtherButton && !paused && !Stop) {
    ++clickCount;
    Invoke("returnClick", kAngryTapWindow);
    if (spriteAnim) {
      spriteAnim->SetTrigger("Throw");
      spriteAnim->SetBool("Pull", false);
    }
    HookOn = false;
    OnceGo = false;
    HookGo = false;
    PlayerGo = false;
    if (WalkingEffect) WalkingEffect->Stop();
    if (Hook) {
      Hook->transform.SetParent(nullptr);
      Hook->transform.SetLocalScale(hookScale);
      Hook->transform.SetPosition(self.position());
    }
    Camera* camera = Cam ? Cam.get() : Camera::Main(scene());
    const Vec3 target = camera ? camera->ScreenToWorld(input.pointer) : self.position();
    HookPoint = Vec3(target.x, target.y, 0);
    HookGo = true;
    if (Rotater)
      if (auto* chain_root = Rotater->GetComponent<SpriteRenderer>()) chain_root->enabled = true;
    if (Hook) Hook->SetActive(true);
    if (HookSound) HookSound->Play();
    for (auto& link : Chains)
      if (link) link->SetActive(false);
    ChainLimit = 0;
    dis = 0;
    ChainLimitFloat = kFirstChainLength;
    if (Hook) {
      const Vec3 h = Hook->transform.position();
      Hook->transform.SetUp(Vec2{h.x - HookPoint.x, h.y - HookPoint.y});
    }
  }

  // 9. Pull start: key, right button, or the on-screen pull button held.
  const bool pull_command = input.KeyPressed(kPullKey) || input.secondary.pressed || PullNowHook;
  if (pull_command && HookOn && OnceGo && !Stop) {
    if (spriteAnim) spriteAnim->SetBool("Pull", true);
    if (Pull) Pull->Play();
    if (WalkingEffect) WalkingEffect->Play();
    OnceGo = false;
    PlayerGo = true;
  }

  // 10. Chain: one link shown or hidden per frame as the paid-out length changes.
  if (Hook && Hook->active_in_hierarchy()) {
    if (Rotater) {
      const Vec3 r = Rotater->transform.position();
      Rotater->transform.SetUp(Vec2{self.position().x - r.x, self.position().y - r.y});
    }
    const SceneObject* chain_end = RecordPoint ? RecordPoint.get() : Hook.get();
    dis = Distance2D(chain_end->transform.position(), self.position());
    const int links = static_cast<int>(Chains.size());
    // 10.3 Reel in.
    if (dis < ChainLimitFloat && ChainLimit >= 1) {
      if (ChainLimit < links && Chains[ChainLimit] && Chains[ChainLimit]->active_self())
        Chains[ChainLimit]->SetActive(false);
      --ChainLimit;
      ChainLimitFloat -= doubler;
      if (ChainLimit < 0) ChainLimit = 0;
    }
    // 10.4 Pay out; past the last link the chain has run out and the hook stops there.
    if (dis > ChainLimitFloat) {
      if (ChainLimit < links) {
        if (ChainLimit >= 0 && Chains[ChainLimit] && !Chains[ChainLimit]->active_self())
          Chains[ChainLimit]->SetActive(true);
        ++ChainLimit;
        ChainLimitFloat += doubler;
      }
      if (ChainLimit >= links) {
        HookOn = true;
        OnceGo = true;
        HookGo = false;
        HookStopped();
        ChainLimit = links > 0 ? ChainLimit - 1 : 0;
      }
    }
  }

  // 11. Flight along the hook's own down axis.
  if (HookGo && Hook) {
    const Vec2 down = Hook->transform.up() * -1.0f;
    Hook->transform.Translate(Vec3(down) * (HookSpeed * dt));
    HookStoppedNow = false;
  }
}

void Player::OnTriggerEnter(Area& other) {
  SceneObject& body = other.object();
  if (body.name == kPlatformerName) transform().SetParent(&body);
  if (Immoral) return;
  if ((body.name == kKeyName || body.tag == kPickableTag) && !pickOnce) PickUpItem(body);
  // A collectible is gone once taken: the hero's second area touching it in the same step
  // must not take it twice.
  if (body.destroyed()) return;
  if (body.tag == kFoodTag)
    PickUpFood(body);
  else if (body.tag == kChapter2CoinTag)
    PickUpCoin(body);
}

void Player::OnTriggerStay(Area& other) {
  if (HookOn && Hook && &other.object() == Hook.get()) HookEnded();
}

void Player::OnTriggerExit(Area& other) {
  if (other.object().name == kPlatformerName && object().active_in_hierarchy()) LeavePlatform();
}

void Player::LeavePlatform() {
  SceneObject* parent = transform().parent();
  if (!parent || parent->name != kPlatformerName) return;
  SceneObject* home = homeParent.get();
  // A home that went away, is this platform or rides with it cannot take him back.
  if (home && (home->destroyed() || home == parent || home->transform.IsChildOf(*parent))) home = nullptr;
  transform().SetParent(home);
}

void Player::ShowPlayButtons(bool show) {
  if (Manager* manager = Manager::manage.get())
    if (manager->pullButton) manager->pullButton->SetActive(show);
  if (AbilltyButton) AbilltyButton->object().SetActive(show);
}

void Player::StopPlayer() {
  if (spriteAnim) spriteAnim->SetBool("Pull", false);
  if (WalkingEffect) WalkingEffect->Stop();
  if (Hook) Hook->SetActive(false);
  HookOn = false;
  PlayerGo = false;
  PullNowHook = true;
  ShowPlayButtons(false);
}

void Player::ReturnPlayerFromStop() {
  HookOn = false;
  OnceGo = false;
  HookGo = false;
  HookStopped();
  if (Hook) Hook->SetActive(true);
  ShowPlayButtons(true);
}

void Player::GoPlayer() {
  if (!HookOn || !OnceGo) return;
  if (Pull) Pull->Play();
  OnceGo = false;
  PlayerGo = true;
  if (WalkingEffect) WalkingEffect->Play();
}

void Player::HookEnded() {
  if (spriteAnim) spriteAnim->SetBool("Pull", false);
  if (RejectSound) RejectSound->Play();
  if (WalkingEffect) WalkingEffect->Stop();
  if (Hook) Hook->SetActive(false);
  HookOn = false;
  OnceGo = false;
  PlayerGo = false;
}

void Player::HookStopped() { Invoke("HookStopFinal", kHookStillDelay); }
void Player::HookStopFinal() { HookStoppedNow = true; }

void Player::CallThePull(SceneObject* UiHook) {
  PullNowHook = true;
  moveIt = UiHook;
}

void Player::CallThePull2(SceneObject*) { PullNowHook = false; }
bool Player::checkPull() { return PullNowHook; }
bool Player::CheckAb() { return OtherButton; }
void Player::ClickAB(bool yes) { OtherButton = yes; }

void Player::returnClick() {
  clickCount = 0;
  CancelInvoke("returnClick");
}

}  // namespace grapnel
