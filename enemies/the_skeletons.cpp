// TheSkeletons: start, the path and chase steps of each frame, the periodic check for the hero,
// the archer's shot and the flyer's burst.
#include "enemies/the_skeletons.h"

#include <algorithm>
#include <cmath>

#include "game/contact_names.h"
#include "game/hazard_rules.h"
#include "platform/anim/animator.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// Each skeleton is drawn a little larger or smaller than its template.
constexpr float kMinSize = 0.9f;
constexpr float kMaxSize = 1.1f;
/// A path point counts as reached this near (2D).
constexpr float kPathPointReach = 0.3f;
/// The jump impulse is jumpPower plus a random bonus up to this.
constexpr float kJumpBonusMax = 3;
/// A chasing flyer's one jump when the hero dies.
constexpr Vec2 kDeadHeroFlyerJump{0, 3};
/// An archer's first shot after noticing the hero, and the shots after it.
constexpr float kFirstShotDelay = 0.75f;
constexpr float kShotInterval = 1.5f;
/// The arrow point's turn toward the hero, per second of frame: in practice at once.
constexpr float kArrowPointTurnRate = 99999;
/// The four directions of a flying pursuer's random push.
constexpr Vec2 kPushDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

constexpr const char* kStandingBool = "Standing";
constexpr const char* kInsideBool = "Inside";
constexpr const char* kAttackBool = "Attack";
constexpr const char* kAttackBowBool = "AttackBow";

constexpr Color kRadiusColor{1, 0.85f, 0.2f, 1};
constexpr Color kAttackColor{1, 0.25f, 0.2f, 1};

}  // namespace

void TheSkeletons::Describe(ClassBuilder<TheSkeletons>& d) {
  GRAPNEL_FIELDS(d, TheParent, TheTarget, SpriteHolder, Head, Speed, Radius, CheckTheTarget, jumpPower, RadiusAttack,
      dis, disss, Inside, PushOne, rb, Anima, FlyingEnemy, Upside, pathEnemy, BowEnemy, jumpFlyDir, thePlayerr,
      UpNumber, DownNumber, deathEffect, lives, Target, followPath, numberit, point, points, goingLeft, HeInside,
      StandingStill, dontEnter, swordTrigger, ArrowPoint, TheArrow);
  GRAPNEL_OPERATIONS(d, CheckTarget, SpawnArrow, DoPath, ChangeDIr, DestroyThis);
}

Vec3 TheSkeletons::ParentPosition() const { return TheParent ? TheParent->transform.position() : transform().position(); }

void TheSkeletons::SetAnimBool(const char* name, bool value) {
  if (Anima) Anima->SetBool(name, value);
}

bool TheSkeletons::Face(float x) {
  if (!SpriteHolder) return false;
  const bool left = x < ParentPosition().x;
  const Vec3 s = SpriteHolder->transform.local_scale();
  SpriteHolder->transform.SetLocalScale({left ? -1.0f : 1.0f, s.y, 0});
  return left;
}

void TheSkeletons::FaceAndHead(float x) {
  if (!SpriteHolder) return;
  goingLeft = Face(x);
}

void TheSkeletons::Start() {
  // 1. A sentry stands.
  if (StandingStill) SetAnimBool(kStandingBool, true);
  // 2. Every skeleton a little different in size.
  const float s = engine().random.Range(kMinSize, kMaxSize);
  if (TheParent) TheParent->transform.SetLocalScale({s, s, 0});
  // 3. The hero, unless the spawner gave one.
  if (!Target) {
    thePlayerr = scene().FindFirst<Player>();
    TheTarget = thePlayerr ? &thePlayerr->object() : nullptr;
  }
  // 4. The check rhythm.
  InvokeRepeating("CheckTarget", CheckTheTarget, CheckTheTarget);
  // 5. Walkers and patrolling archers head for their first point; without one they stand.
  if (pathEnemy || (BowEnemy && !StandingStill)) {
    numberit = 0;
    point = points.empty() ? nullptr : points[0];
    if (point) Face(point->transform.position().x);
  }
}

void TheSkeletons::Update() {
  const float dt = engine().time.delta();
  // 1. A walker's path step; 2. a second one for every skeleton that is not a sentry (a walker
  // thus covers its path at twice Speed, a patrolling archer at Speed).
  if (pathEnemy && followPath) PathStep(dt);
  if (!StandingStill && followPath) PathStep(dt);
  // 3. The chase.
  Chase(dt);
}

void TheSkeletons::PathStep(float dt) {
  if (!point || !TheParent) return;
  const Vec3 target = point->transform.position();
  Transform& moved = TheParent->transform;
  moved.SetPosition(StepToward3D(moved.position(), target, Speed * dt));
  disss = Distance2D(moved.position(), target);
  if (disss <= kPathPointReach) DoPath();
}

void TheSkeletons::Chase(float dt) {
  Player* hero = thePlayerr.get();
  if (!(Inside || Target) || !hero || hero->Immoral || BowEnemy) return;
  // 1. A dead hero: a chasing flyer jumps once, nothing else.
  if (hero->KillOnce) {
    if (FlyingEnemy && !PushOne) {
      PushOne = true;
      if (rb) rb->AddImpulse(kDeadHeroFlyerJump);
    }
    return;
  }
  // 2. After him.
  PushOne = false;
  if (!TheTarget || !TheParent) return;
  const Vec3 hero_position = TheTarget->transform.position();
  Transform& moved = TheParent->transform;
  if (FlyingEnemy) {
    moved.SetPosition(StepToward2D(moved.position(), hero_position, Speed * dt));
    FaceAndHead(hero_position.x);
    return;
  }
  const Vec3 here = moved.position();
  moved.SetPosition(StepToward2D(here, {hero_position.x, here.y, 0}, Speed * dt));
  if (!SpriteHolder) return;
  const float x = moved.position().x;
  const bool right = Upside ? hero_position.x < x : hero_position.x > x;
  const Vec3 s = SpriteHolder->transform.local_scale();
  SpriteHolder->transform.SetLocalScale({right ? 1.0f : -1.0f, s.y, 0});
}

void TheSkeletons::DoPath() {
  if (points.empty()) return;
  ++numberit;
  if (numberit >= static_cast<int>(points.size())) numberit = 0;
  point = points[numberit];
  ChangeDIr();
}

void TheSkeletons::ChangeDIr() {
  if (point) FaceAndHead(point->transform.position().x);
}

void TheSkeletons::GiveUp() {
  if (!BowEnemy) return;
  SetAnimBool(kAttackBowBool, false);
  followPath = true;
  CancelInvoke("SpawnArrow");
  ChangeDIr();
}

void TheSkeletons::CalmDown() {
  SetAnimBool(kInsideBool, false);
  SetAnimBool(kAttackBool, false);
  if (pathEnemy) {
    followPath = true;
    if (point) Face(point->transform.position().x);
  }
}

void TheSkeletons::Jump() {
  Inside = true;
  const float r = engine().random.Range(0.0f, kJumpBonusMax);
  if (!FlyingEnemy && rb) rb->AddImpulse(Vec2{0, Upside ? -1.0f : 1.0f} * (jumpPower + r));
  SetAnimBool(kInsideBool, true);
}

void TheSkeletons::CheckTarget() {
  Player* hero = thePlayerr.get();
  // Without a hero (none in the scene) the skeleton keeps to its patrol.
  if (!hero || !TheTarget) return;
  // 1. A won level or an invulnerable hero: back to the patrol.
  if (hero->GameWon || hero->Immoral) {
    GiveUp();
    CalmDown();
    Inside = false;
    return;
  }
  // 2. How far he is.
  const Vec3 here = ParentPosition();
  const Vec3 hero_position = TheTarget->transform.position();
  dis = Distance2D(here, hero_position);
  if (hero->KillOnce) {
    // 3. A dead hero: calm down; a flying pursuer still pushes about (step 7).
    GiveUp();
    Inside = false;
    CalmDown();
  } else {
    if (dis >= Radius) {
      // 4. Out of reach.
      GiveUp();
      CalmDown();
      Inside = false;
    } else if (BowEnemy) {
      // 5. In reach. The archer stops and aims; it starts shooting only on first noticing him.
      followPath = false;
      Face(hero_position.x);
      if (!Inside) {
        CancelInvoke("SpawnArrow");
        InvokeRepeating("SpawnArrow", kFirstShotDelay, kShotInterval);
      }
      Inside = true;
      SetAnimBool(kInsideBool, true);
      SetAnimBool(kAttackBowBool, true);
    } else if (pathEnemy) {
      // A walker sees only what is in front of it; a guard inside a room sees nothing.
      if (!HeInside) {
        const auto facing = [this] { return SpriteHolder ? SpriteHolder->transform.local_scale().x : 0.0f; };
        if (hero_position.x <= here.x && facing() < 0) {
          followPath = false;
          Jump();
        }
        if (hero_position.x > here.x && facing() > 0) {
          followPath = false;
          Jump();
        }
      }
    } else {
      Jump();
    }
    // 6. The attack, near enough.
    if (dis < RadiusAttack) {
      SetAnimBool(kAttackBool, true);
    } else {
      GiveUp();
      SetAnimBool(kAttackBool, false);
    }
  }
  // 7. A flying pursuer is pushed in a random direction.
  if (FlyingEnemy && Target) {
    jumpFlyDir = kPushDirections[engine().random.Range(0, 4)];
    if (rb) rb->AddImpulse(jumpFlyDir * jumpPower);
  }
}

void TheSkeletons::SpawnArrow() {
  if (!ArrowPoint) return;
  Transform& aim = ArrowPoint->transform;
  if (TheTarget) {
    const Vec3 from = aim.position();
    const Vec3 to = TheTarget->transform.position();
    const float wanted = std::atan2(to.y - from.y, to.x - from.x) * kRadToDeg;
    aim.SetRotation(TurnToward(aim.rotation(), wanted, engine().time.delta() * kArrowPointTurnRate));
  }
  if (TheArrow) scene().Clone(*TheArrow, aim.position(), aim.rotation());
}

void TheSkeletons::Burst() {
  if (object().destroyed()) return;
  if (deathEffect) scene().Clone(*deathEffect, ParentPosition(), transform().rotation());
  scene().Destroy(&object());
}

void TheSkeletons::DestroyThis() { Burst(); }

void TheSkeletons::OnTriggerEnter(Area& other) {
  if (!FlyingEnemy || object().destroyed()) return;
  SceneObject& body = other.object();
  Player* hero = thePlayerr ? thePlayerr.get() : Player::ply.get();
  // The hook bursts a flyer whether it moves or not: its name alone counts.
  if (HasHookName(body)) {
    if (hero && hero->HookAudioDestroy) scene().Clone(*hero->HookAudioDestroy, ParentPosition(), 0);
    Burst();
    return;
  }
  // It bursts on the hero too (its weapon, not this code, does the harm).
  if (body.tag == kPlayerTag && !(hero && hero->Immoral)) Burst();
}

void TheSkeletons::DescribeDebug(DebugDraw& draw) const {
  const Vec2 c = ParentPosition().xy();
  draw.Circle(c, Radius, kRadiusColor);
  draw.Circle(c, RadiusAttack, kAttackColor);
}

}  // namespace grapnel
