// Player: the hero's fields, level start, the per-frame movement and input, and the hook operations.
#include "player/player.h"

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
#include "player/contact_names.h"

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
  d.Field("NextLevel", &Player::NextLevel)
      .Field("spriteAnim", &Player::spriteAnim)
      .Field("Hook", &Player::Hook)
      .Field("DeathEffect", &Player::DeathEffect)
      .Field("KeyPoint", &Player::KeyPoint)
      .Field("RecordPoint", &Player::RecordPoint)
      .Field("WinScreen", &Player::WinScreen)
      .Field("PickupEffect", &Player::PickupEffect)
      .Field("Rotater", &Player::Rotater)
      .Field("HookAudioDestroy", &Player::HookAudioDestroy)
      .Field("Chains", &Player::Chains)
      .Field("HookPoint", &Player::HookPoint)
      .Field("Cam", &Player::Cam)
      .Field("Chapter1Boss", &Player::Chapter1Boss)
      .Field("HookSpeed", &Player::HookSpeed)
      .Field("ChainLimitFloat", &Player::ChainLimitFloat)
      .Field("doubler", &Player::doubler)
      .Field("HookGo", &Player::HookGo)
      .Field("PlayerGo", &Player::PlayerGo)
      .Field("HookOn", &Player::HookOn)
      .Field("OnceGo", &Player::OnceGo)
      .Field("KillOnce", &Player::KillOnce)
      .Field("GameWon", &Player::GameWon)
      .Field("WaitforStart", &Player::WaitforStart)
      .Field("Damagable", &Player::Damagable)
      .Field("ChainLimit", &Player::ChainLimit)
      .Field("pickOnce", &Player::pickOnce)
      .Field("DontTimeSet", &Player::DontTimeSet)
      .Field("dis", &Player::dis)
      .Field("FanPushPower", &Player::FanPushPower)
      .Field("clickCount", &Player::clickCount)
      .Field("Talk", &Player::Talk)
      .Field("Talk2", &Player::Talk2)
      .Field("Talk3", &Player::Talk3)
      .Field("Talk4", &Player::Talk4)
      .Field("EndTalkOnPlayer", &Player::EndTalkOnPlayer)
      .Field("dil", &Player::dil)
      .Field("dil2", &Player::dil2)
      .Field("Charcters", &Player::Charcters)
      .Field("Image", &Player::Image)
      .Field("SpriteHolder", &Player::SpriteHolder)
      .Field("BatFrozen", &Player::BatFrozen)
      .Field("Stop", &Player::Stop)
      .Field("respawnEffect", &Player::respawnEffect)
      .Field("WalkingEffect", &Player::WalkingEffect)
      .Field("Pickup", &Player::Pickup)
      .Field("Pull", &Player::Pull)
      .Field("HookSound", &Player::HookSound)
      .Field("dialSound", &Player::dialSound)
      .Field("RejectSound", &Player::RejectSound)
      .Field("PlayerHitBox", &Player::PlayerHitBox)
      .Field("Values", &Player::Values)
      .Field("AnimalToSave", &Player::AnimalToSave)
      .Field("OurAnimal", &Player::OurAnimal)
      .Field("DeathAnimalImage", &Player::DeathAnimalImage)
      .Field("Tear", &Player::Tear)
      .Field("FoodImagesHolder", &Player::FoodImagesHolder)
      .Field("Chapter2Coin", &Player::Chapter2Coin)
      .Field("Chapter3Special", &Player::Chapter3Special)
      .Field("Chapter4Special", &Player::Chapter4Special)
      .Field("Chapter5Special", &Player::Chapter5Special)
      .Field("FoodsImages", &Player::FoodsImages)
      .Field("Chapter2Coins", &Player::Chapter2Coins)
      .Field("Chapter3Items", &Player::Chapter3Items)
      .Field("Chapter4Items", &Player::Chapter4Items)
      .Field("Chapter5Items", &Player::Chapter5Items)
      .Field("UnlockedSpecialAnimals", &Player::UnlockedSpecialAnimals)
      .Field("GateWinning", &Player::GateWinning)
      .Field("Didntunlockc3", &Player::Didntunlockc3)
      .Field("Didntunlockc4", &Player::Didntunlockc4)
      .Field("DidntUnlock5", &Player::DidntUnlock5)
      .Field("downx", &Player::downx)
      .Field("downy", &Player::downy)
      .Field("AnimalUi", &Player::AnimalUi)
      .Field("NewAnimals", &Player::NewAnimals)
      .Field("MoreAnimalsButton", &Player::MoreAnimalsButton)
      .Field("GetThem", &Player::GetThem)
      .Field("PullNowHook", &Player::PullNowHook)
      .Field("OtherButton", &Player::OtherButton)
      .Field("moveIt", &Player::moveIt)
      .Field("PointA", &Player::PointA)
      .Field("PointB", &Player::PointB)
      .Field("DoingIt", &Player::DoingIt)
      .Field("haveAbillty", &Player::haveAbillty)
      .Field("HaveAbTxt", &Player::HaveAbTxt)
      .Field("AbilltyButton", &Player::AbilltyButton)
      .Field("ButtonImages", &Player::ButtonImages)
      .Field("AbilltySound", &Player::AbilltySound)
      .Field("AbilltySound2", &Player::AbilltySound2)
      .Field("animaCircle", &Player::animaCircle)
      .Field("circleTrigger", &Player::circleTrigger)
      .Field("orgsize", &Player::orgsize)
      .Field("SizeThis", &Player::SizeThis)
      .Field("P2Effect", &Player::P2Effect)
      .Field("Immoral", &Player::Immoral)
      .Field("FriendImage", &Player::FriendImage)
      .Field("P3Effect", &Player::P3Effect)
      .Field("P3Effect2", &Player::P3Effect2)
      .Field("P3Effect3", &Player::P3Effect3)
      .Field("P4Effect", &Player::P4Effect)
      .Field("HookKiller", &Player::HookKiller)
      .Field("hookSprite", &Player::hookSprite)
      .Field("orgHookColor", &Player::orgHookColor)
      .Field("orgHookSpeed", &Player::orgHookSpeed)
      .Field("P5Effect", &Player::P5Effect)
      .Field("Arrows", &Player::Arrows)
      .Field("PointsOfArrows", &Player::PointsOfArrows)
      .Field("HookStoppedNow", &Player::HookStoppedNow);
  // Movement.
  d.Operation("StopPlayer", &Player::StopPlayer)
      .Operation("ReturnPlayerFromStop", &Player::ReturnPlayerFromStop)
      .Operation("GoPlayer", &Player::GoPlayer)
      .Operation("HookEnded", &Player::HookEnded)
      .Operation("HookStopped", &Player::HookStopped)
      .Operation("HookStopFinal", &Player::HookStopFinal)
      .Operation("CallThePull", &Player::CallThePull)
      .Operation("CallThePull2", &Player::CallThePull2)
      .Operation("checkPull", &Player::checkPull)
      .Operation("CheckAb", &Player::CheckAb)
      .Operation("ClickAB", &Player::ClickAB)
      .Operation("returnClick", &Player::returnClick);
  // Hits.
  d.Operation("KillPlayer", &Player::KillPlayer)
      .Operation("PauseDamager", &Player::PauseDamager)
      .Operation("returnDamager", &Player::returnDamager)
      .Operation("CallScare", &Player::CallScare);
  // Friends and abilities.
  d.Operation("ChangePlayer", &Player::ChangePlayer)
      .Operation("SetAnimal", &Player::SetAnimal)
      .Operation("SetAnimalPanel", &Player::SetAnimalPanel)
      .Operation("UseAbillty", &Player::UseAbillty)
      .Operation("ReturnP1Abillty", &Player::ReturnP1Abillty)
      .Operation("ReturnP2Abillty", &Player::ReturnP2Abillty)
      .Operation("ReturnP3Abillty", &Player::ReturnP3Abillty)
      .Operation("ReturnP4Abillty", &Player::ReturnP4Abillty)
      .Operation("ReturnP5Abillty", &Player::ReturnP5Abillty)
      .Operation("ReturnP6Abillty", &Player::ReturnP6Abillty)
      .Operation("ReturnP7Abillty", &Player::ReturnP7Abillty)
      .Operation("Player6GoesAgain", &Player::Player6GoesAgain)
      .Operation("touchedEnemyAbillty4", &Player::touchedEnemyAbillty4)
      .Operation("GetSetLive", &Player::GetSetLive)
      .Operation("ReceiveAbilityFree", &Player::ReceiveAbilityFree);
  // Winning.
  d.Operation("GateWin", &Player::GateWin)
      .Operation("CallWin", &Player::CallWin)
      .Operation("DisableGateWinning", &Player::DisableGateWinning);
  d.Sequence("GateWinner", &Player::GateWinner).Sequence("Dial2", &Player::Dial2);
  // Collectibles.
  d.Operation("Chapter3SpecialItem", &Player::Chapter3SpecialItem)
      .Operation("Chapter4SpecialItem", &Player::Chapter4SpecialItem)
      .Operation("Chapter5Item", &Player::Chapter5Item)
      .Operation("DisableFoodImage", &Player::DisableFoodImage)
      .Operation("DisableChapter2Coins", &Player::DisableChapter2Coins)
      .Operation("DisableChapter3", &Player::DisableChapter3)
      .Operation("DisableChapter4", &Player::DisableChapter4)
      .Operation("DisableChapter5", &Player::DisableChapter5);
  // Dialogues.
  d.Operation("CallDial", &Player::CallDial)
      .Operation("CallEndDialougeViaButton", &Player::CallEndDialougeViaButton)
      .Operation("PuzzleCallDia", &Player::PuzzleCallDia)
      .Operation("SkipPuzzleDialouge", &Player::SkipPuzzleDialouge);
  d.Sequence("Dial", &Player::Dial)
      .Sequence("Dial3", &Player::Dial3)
      .Sequence("PuzzleFinishedDialouge", &Player::PuzzleFinishedDialouge);
}

void Player::Awake() { ply = this; }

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
