// TheSkeletons: the soldier enemy in every kind its flags choose (walker, archer, plain, flyer,
// pursuer, sentry, ceiling walker, door guard). It moves, turns and animates the skeleton and
// spawns its arrows; what strikes the hero is the template's weapon and arrows, never this code.
#pragma once

#include <vector>

#include "platform/component.h"

namespace grapnel {

class Animator;
class Body;
class Player;

class TheSkeletons : public Component {
  GRAPNEL_COMPONENT(TheSkeletons)
 public:
  // Fields in the order the level designer, the doors and the bosses know them. State fields are
  // described too: doors and bosses read and write them by name.

  /// The root that moves (the skeleton's body).
  Ref<SceneObject> TheParent;
  /// The hero's object; found at start unless a spawner set `Target`.
  Ref<SceneObject> TheTarget;
  /// The picture; x scale +1 faces right, -1 faces left.
  Ref<SceneObject> SpriteHolder;
  /// Not read by this component.
  Ref<SceneObject> Head;
  /// World units per second, walking and chasing.
  float Speed = 0;
  /// The hero is noticed when nearer than this (2D, from TheParent).
  float Radius = 0;
  /// Seconds between two checks for the hero.
  float CheckTheTarget = 0;
  /// Base of the jump and push impulses.
  float jumpPower = 0;
  /// The attack animation plays when the hero is nearer than this.
  float RadiusAttack = 0;
  /// State: last measured distance to the hero.
  float dis = 0;
  /// State: last distance to the current path point.
  float disss = 0;
  /// State: engaged, the skeleton has noticed the hero.
  bool Inside = false;
  /// State: a flyer has made its one jump after the hero's death.
  bool PushOne = false;
  /// Receives the jump and push impulses.
  Ref<Body> rb;
  /// Bools "Standing", "Inside", "Attack", "AttackBow".
  Ref<Animator> Anima;
  bool FlyingEnemy = false;
  /// Walks the ceiling: jumps downward, faces mirrored during the chase.
  bool Upside = false;
  /// Walker: patrols `points`.
  bool pathEnemy = false;
  /// Archer: stops and shoots inside Radius, never chases.
  bool BowEnemy = false;
  /// State: direction of a flying pursuer's last random push.
  Vec2 jumpFlyDir;
  /// The hero; found at start unless a spawner set `Target`.
  Ref<Player> thePlayerr;
  /// Not read.
  float UpNumber = 0;
  float DownNumber = 0;
  /// Spawned where the skeleton dies.
  Ref<SceneObject> deathEffect;
  /// Not read.
  int lives = 0;
  /// Pursuer: chases whatever the distance.
  bool Target = false;
  /// State: walking the path.
  bool followPath = false;
  /// State: index of `point` in `points`.
  int numberit = 0;
  /// State: the path point walked to.
  Ref<SceneObject> point;
  /// The path, walked in order and then again from the first. A walker needs one at least.
  std::vector<Ref<SceneObject>> points;
  /// State: heading left; doors read it.
  bool goingLeft = false;
  /// Set by doors: the guard is inside a room and does not jump at the hero.
  bool HeInside = false;
  /// Sentry: "Standing" at start, no second path step; an archer with it does not patrol.
  bool StandingStill = false;
  /// Doors ignore this guard.
  bool dontEnter = false;
  /// The skeleton's weapon; doors switch it off while the guard is inside.
  Ref<SceneObject> swordTrigger;
  /// Where arrows are spawned; turned toward the hero before each shot.
  Ref<SceneObject> ArrowPoint;
  /// The arrow template.
  Ref<SceneObject> TheArrow;

  /// Random size, the hero (unless spawned with one), the check rhythm, the first path point.
  void Start() override;
  /// The path steps, then the chase.
  void Update() override;
  /// A flyer bursts on the hook (moving or not) and on the hero's body.
  void OnTriggerEnter(Area& other) override;
  /// Circles of Radius and RadiusAttack, for the level designer.
  void DescribeDebug(DebugDraw& draw) const override;

  /// Every CheckTheTarget s: notices the hero, jumps, shoots or calms down.
  void CheckTarget();
  /// Turns ArrowPoint toward the hero and spawns a clone of TheArrow there.
  void SpawnArrow();
  /// On to the next path point, round the loop, and faces it.
  void DoPath();
  /// Faces the current path point.
  void ChangeDIr();
  /// The boss's death clears its minions: deathEffect at the skeleton, then its object destroyed.
  void DestroyThis();

 private:
  /// One straight step toward `point`; DoPath on arrival (0.3 or nearer).
  void PathStep(float dt);
  void Chase(float dt);
  /// Sets SpriteHolder's x scale by the side `x` lies on; returns true when it faces left.
  bool Face(float x);
  /// Faces `x` and sets goingLeft.
  void FaceAndHead(float x);
  void GiveUp();
  void CalmDown();
  void Jump();
  void SetAnimBool(const char* name, bool value);
  /// The skeleton's object with deathEffect left at its place.
  void Burst();
  Vec3 ParentPosition() const;
};

}  // namespace grapnel
