// TheDoor: the walk into the doorway, the teleport to the paired door and back out, the winning
// door, and the guards that hide behind doors.
#include "objects/the_door.h"

#include "enemies/the_skeletons.h"
#include "game/contact_names.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// The hero walks into the doorway at this many world units per second.
constexpr float kWalkInSpeed = 1.1f;
/// Scaled seconds inside the door before the teleport, and at the far door before play goes on.
constexpr float kInsideSeconds = 3;
constexpr float kOutSeconds = 2;

// Sorting orders of the door front (Hiders).
/// In front: covers the hero or guard in the doorway.
constexpr int kFrontCovers = 2;
constexpr int kFrontNormal = 0;
/// Behind, while a guard is inside, and once a guard walking right has left.
constexpr int kFrontGuardInside = -1;
constexpr int kFrontGuardGone = -2;

// Animation triggers.
constexpr const char* kOpen = "Open";
constexpr const char* kClose = "Close";
constexpr const char* kGoIn = "GoIn";
constexpr const char* kTeleport = "Teleport";

void Fire(const Ref<Animator>& animator, const char* trigger) {
  if (animator) animator->SetTrigger(trigger);
}

void SetSortingOrder(const Ref<SceneObject>& front, int order) {
  if (!front) return;
  if (auto* sprite = front->GetComponent<SpriteRenderer>()) sprite->sorting_order = order;
}

void SetHitBoxTrigger(Player& hero, bool trigger) {
  if (hero.PlayerHitBox) hero.PlayerHitBox->SetTrigger(trigger);
}

/// Play goes on from where the hero now stands. The hook comes back where he is: left where it
/// was when he went in, its chain would run out toward it and pull him straight back.
void ReturnHook(Player& hero) {
  if (hero.Hook) hero.Hook->transform.SetPosition(hero.transform().position());
  hero.ReturnPlayerFromStop();
}

}  // namespace

void TheDoor::Describe(ClassBuilder<TheDoor>& d) {
  GRAPNEL_FIELDS(d, thePlayer, Win, PassRoom, ControlAnim, DoorAnim, PositionPoint, Hiders, goToPoint,
      theOtherDoor, DoorSound, EnemyIn, BeenInside, EnterAble);
  GRAPNEL_OPERATIONS(d, NowTeleport, ReturnLayer);
}

void TheDoor::Start() { thePlayer = Player::ply; }

bool TheDoor::PassageReady() const {
  const TheDoor* far = theOtherDoor.get();
  return PositionPoint && far && far->PositionPoint;
}

bool TheDoor::HeroDead() const {
  const Player* hero = thePlayer.get();
  return hero && hero->KillOnce && !hero->object().active_self();
}

void TheDoor::Update() {
  Player* hero = thePlayer.get();
  if (!hero) return;
  if (HeroDead() && (goToPoint || IsInvoking("NowTeleport") || IsInvoking("ReturnLayer"))) {
    AbandonPassage();
    return;
  }
  if (!goToPoint || !PositionPoint) return;

  // 1. The hook stays down and taps do not throw while he walks.
  hero->StopPlayer();
  // 2. Into the doorway, in a straight line.
  Transform& walker = hero->transform();
  const Vec3 doorway = PositionPoint->transform.position();
  walker.SetPosition(StepToward3D(walker.position(), doorway, kWalkInSpeed * engine().time.delta()));
  // 3. Arrived.
  if (SamePosition(walker.position(), doorway)) {
    goToPoint = false;
    PlayAnimaIt();
  }
}

void TheDoor::WalkIn(Player& hero) {
  // He comes back to where he was in the scene, not onto a platform he rode in on.
  SceneObject* home = hero.transform().parent();
  while (home && home->name == kPlatformerName) home = home->transform.parent();
  heroHome = home;
  hero.transform().SetParent(PositionPoint.get());

  SetHitBoxTrigger(hero, true);
  goToPoint = true;
  Fire(DoorAnim, kOpen);
  if (DoorSound) DoorSound->Play();
}

void TheDoor::ReturnHero(Player& hero) {
  SceneObject* home = heroHome.get();
  if (home && home->destroyed()) home = nullptr;
  hero.transform().SetParent(home);
  heroHome = nullptr;
}

void TheDoor::OnTriggerEnter(Area& other) {
  SceneObject& body = other.object();

  // 1. The hero.
  if (body.tag == kPlayerTag) {
    if (Player* hero = thePlayer.get()) {
      if (Win) {
        Win = false;
        hero->GameWon = true;
        hero->GateWin();
        hero->DisableGateWinning();
        // Without a doorway the win still counts; he just stays where he is.
        if (PositionPoint) WalkIn(*hero);
      } else if (PassRoom && !goToPoint && !EnterAble && PassageReady()) {
        WalkIn(*hero);
        EnterAble = true;
      }
    }
  }

  // 2. A guard.
  if (!EnemyIn || body.name != kGuardName) return;
  TheSkeletons* guard = body.GetComponent<TheSkeletons>();
  if (!guard || guard->dontEnter) return;
  SceneObject* sword = guard->swordTrigger.get();
  if (guard->goingLeft) {
    // Walking in: he hides behind the door and cannot strike from inside.
    guard->HeInside = true;
    if (guard->Inside) return;
    Fire(DoorAnim, kOpen);
    if (DoorSound) DoorSound->Play();
    SetSortingOrder(Hiders, kFrontGuardInside);
    BeenInside = true;
    if (sword) sword->SetActive(false);
  } else {
    // Walking out.
    guard->HeInside = false;
    if (BeenInside) {
      Fire(DoorAnim, kOpen);
      if (DoorSound) DoorSound->Play();
      if (sword) sword->SetActive(true);
    }
  }
}

void TheDoor::OnTriggerExit(Area& other) {
  SceneObject& body = other.object();
  if (body.name == kGuardName) {
    TheSkeletons* guard = body.GetComponent<TheSkeletons>();
    if (guard && !guard->dontEnter) {
      if (!guard->goingLeft) {
        SetSortingOrder(Hiders, kFrontGuardGone);
        BeenInside = false;
      }
      Fire(DoorAnim, kClose);
    }
  }
  if (PassRoom && EnterAble && body.tag == kPlayerTag) EnterAble = false;
}

void TheDoor::PlayAnimaIt() {
  Fire(ControlAnim, kGoIn);
  SetSortingOrder(Hiders, kFrontCovers);
  if (PassRoom) {
    CancelInvoke("NowTeleport");
    Invoke("NowTeleport", kInsideSeconds);
  }
}

void TheDoor::NowTeleport() {
  Player* hero = thePlayer.get();
  TheDoor* far = theOtherDoor.get();
  if (!hero) return;
  // A far door gone meanwhile, or a hit: the passage ends here.
  if (HeroDead() || !far || !far->PositionPoint) {
    AbandonPassage();
    return;
  }
  // 1. Into the far doorway.
  hero->transform().SetParent(far->PositionPoint.get());
  hero->transform().SetLocalPosition(Vec3());
  // He arrives inside the far door's area: when that door is a passage too, this arrival must
  // not start it and send him straight back, so it counts as an entry not yet left.
  far->EnterAble = true;
  // 2. The far front covers him, this one goes back to normal.
  SetSortingOrder(far->Hiders, kFrontCovers);
  SetSortingOrder(Hiders, kFrontNormal);
  // 3.
  Fire(DoorAnim, kClose);
  Fire(far->DoorAnim, kOpen);
  Fire(far->ControlAnim, kTeleport);
  // 4.
  CancelInvoke("ReturnLayer");
  Invoke("ReturnLayer", kOutSeconds);
}

void TheDoor::ReturnLayer() {
  Player* hero = thePlayer.get();
  if (!hero) return;
  if (HeroDead()) {
    AbandonPassage();
    return;
  }
  TheDoor* far = theOtherDoor.get();
  if (far) SetSortingOrder(far->Hiders, kFrontNormal);
  ReturnHero(*hero);
  ReturnHook(*hero);
  if (far) Fire(far->DoorAnim, kClose);
  SetHitBoxTrigger(*hero, false);
}

void TheDoor::AbandonPassage() {
  Player* hero = thePlayer.get();
  // The door he is in: this one until the teleport, the far one after it.
  TheDoor* in = IsInvoking("ReturnLayer") ? theOtherDoor.get() : this;
  CancelInvoke("NowTeleport");
  CancelInvoke("ReturnLayer");
  goToPoint = false;
  if (in) {
    SetSortingOrder(in->Hiders, kFrontNormal);
    Fire(in->DoorAnim, kClose);
  }
  if (!hero) return;
  ReturnHero(*hero);
  SetHitBoxTrigger(*hero, false);
  // The pull and ability buttons come back as after any passage; a dead hero's hook stays down,
  // as at every death.
  const bool dead = HeroDead();
  ReturnHook(*hero);
  if (dead && hero->Hook) hero->Hook->SetActive(false);
}

}  // namespace grapnel
