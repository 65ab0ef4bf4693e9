// TheSkeletonsSavedForRay: start, the look and line of sight of each frame, the chase while the
// hero is seen, and the periodic check that jumps at him.
#include "enemies/the_skeletons_saved_for_ray.h"

#include <cmath>

#include "game/contact_names.h"
#include "platform/anim/animator.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr float kMinSize = 0.9f;
constexpr float kMaxSize = 1.1f;
constexpr float kJumpBonusMax = 3;
constexpr Vec2 kDeadHeroFlyerJump{0, 3};
constexpr Vec2 kPushDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
/// sin 45 degrees: the half-turn of the look rotation's quarter turn about the vertical.
constexpr float kSinHalfQuarterTurn = 0.70710678f;

constexpr const char* kInsideBool = "Inside";
constexpr const char* kAttackBool = "Attack";

constexpr Color kRadiusColor{1, 0.85f, 0.2f, 1};
constexpr Color kAttackColor{1, 0.25f, 0.2f, 1};
constexpr Color kSightColor{0.4f, 0.9f, 1, 1};

}  // namespace

float FlattenedLookTilt(Vec2 dir) {
  // A look rotation along (dx, dy) is a quarter turn about the vertical, then a tilt by the
  // elevation; its z component is +-sin 45 * sin(elevation / 2), and (0, 0, z, 1) is the turn
  // about z by 2 atan z.
  const float elevation = std::atan2(dir.y, std::fabs(dir.x));
  const float side = dir.x >= 0 ? 1.0f : -1.0f;
  const float z = side * kSinHalfQuarterTurn * std::sin(elevation / 2);
  return 2 * std::atan(z) * kRadToDeg;
}

void TheSkeletonsSavedForRay::Describe(ClassBuilder<TheSkeletonsSavedForRay>& d) {
  GRAPNEL_FIELDS(d, TheParent, TheTarget, SpriteHolder, Head, Speed, Radius, CheckTheTarget, jumpPower, RadiusAttack,
      dis, Inside, PushOne, rb, Anima, FlyingEnemy, Upside, jumpFlyDir, thePlayerr, ryy, checkAllow);
  GRAPNEL_OPERATIONS(d, CheckTarget);
}

Vec3 TheSkeletonsSavedForRay::ParentPosition() const {
  return TheParent ? TheParent->transform.position() : transform().position();
}

void TheSkeletonsSavedForRay::SetAnimBool(const char* name, bool value) {
  if (Anima) Anima->SetBool(name, value);
}

bool TheSkeletonsSavedForRay::SeesHero() const { return ryy && ryy->tag == kPlayerTag; }

void TheSkeletonsSavedForRay::Start() {
  const float s = engine().random.Range(kMinSize, kMaxSize);
  if (TheParent) TheParent->transform.SetLocalScale({s, s, 0});
  thePlayerr = scene().FindFirst<Player>();
  TheTarget = thePlayerr ? &thePlayerr->object() : nullptr;
  InvokeRepeating("CheckTarget", CheckTheTarget, CheckTheTarget);
}

void TheSkeletonsSavedForRay::Update() {
  Player* hero = thePlayerr.get();
  if (!hero || !TheTarget) return;
  const Vec3 hero_position = TheTarget->transform.position();
  const Vec3 eye = Head ? Head->transform.position() : ParentPosition();
  // 1. A near hero: the head looks at him and the picture faces him.
  if (dis < Radius) {
    if (Head) Head->transform.SetRotation(FlattenedLookTilt((hero_position - eye).xy()));
    if (SpriteHolder) {
      const bool right = (hero_position.x > ParentPosition().x) != Upside;
      const Vec3 s = SpriteHolder->transform.local_scale();
      SpriteHolder->transform.SetLocalScale({right ? 1.0f : -1.0f, s.y, 0});
    }
  }
  // 2. The line of sight.
  std::optional<RayHit> hit =
      scene().physics().Linecast(eye.xy(), hero_position.xy(), static_cast<std::uint32_t>(checkAllow));
  ryy = hit ? &hit->area->object() : nullptr;
  // 3. The chase while he is seen.
  if (!SeesHero() || !Inside) return;
  if (hero->KillOnce) {
    if (FlyingEnemy && !PushOne) {
      PushOne = true;
      if (rb) rb->AddImpulse(kDeadHeroFlyerJump);
    }
    return;
  }
  PushOne = false;
  if (!TheParent) return;
  Transform& moved = TheParent->transform;
  const Vec3 here = moved.position();
  const Vec3 goal = FlyingEnemy ? hero_position : Vec3{hero_position.x, here.y, 0};
  moved.SetPosition(StepToward2D(here, goal, Speed * engine().time.delta()));
}

void TheSkeletonsSavedForRay::CheckTarget() {
  Player* hero = thePlayerr.get();
  if (!hero || !TheTarget) return;
  // 1. How far he is; 2. nothing seen, nothing more.
  dis = Distance2D(ParentPosition(), TheTarget->transform.position());
  if (!ryy) return;
  // 4. Something else in the way: calm down.
  if (!SeesHero()) {
    SetAnimBool(kInsideBool, false);
    SetAnimBool(kAttackBool, false);
    Inside = false;
    return;
  }
  // 3. He is seen.
  if (hero->KillOnce) {
    SetAnimBool(kInsideBool, false);
    SetAnimBool(kAttackBool, false);
    return;
  }
  if (dis < Radius) {
    Inside = true;
    const float r = engine().random.Range(0.0f, kJumpBonusMax);
    Vec2 d{0, Upside ? -1.0f : 1.0f};
    if (FlyingEnemy) {
      jumpFlyDir = kPushDirections[engine().random.Range(0, 4)];
      d = jumpFlyDir;
    }
    if (rb) rb->AddImpulse(d * (jumpPower + r));
    SetAnimBool(kInsideBool, true);
  } else {
    SetAnimBool(kInsideBool, false);
    SetAnimBool(kAttackBool, false);
    Inside = false;
  }
  SetAnimBool(kAttackBool, dis < RadiusAttack);
}

void TheSkeletonsSavedForRay::DescribeDebug(DebugDraw& draw) const {
  const Vec2 c = ParentPosition().xy();
  draw.Circle(c, Radius, kRadiusColor);
  draw.Circle(c, RadiusAttack, kAttackColor);
  if (Head && TheTarget) draw.Line(Head->transform.position().xy(), TheTarget->transform.position().xy(), kSightColor);
}

}  // namespace grapnel
