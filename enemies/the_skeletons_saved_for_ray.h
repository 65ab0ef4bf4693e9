// TheSkeletonsSavedForRay: the older skeleton that notices the hero only along a clear line of
// sight from its Head; it jumps (or, flying, pushes) at him and chases while it sees him.
#pragma once

#include <cstdint>

#include "platform/component.h"

namespace grapnel {

class Animator;
class Body;
class Player;

class TheSkeletonsSavedForRay : public Component {
  GRAPNEL_COMPONENT(TheSkeletonsSavedForRay)
 public:
  /// The root that moves.
  Ref<SceneObject> TheParent;
  /// The hero's object, found at start.
  Ref<SceneObject> TheTarget;
  /// The picture; x scale +1 faces right, -1 faces left.
  Ref<SceneObject> SpriteHolder;
  /// The eye: the line of sight starts here, and it turns toward the hero.
  Ref<SceneObject> Head;
  /// World units per second.
  float Speed = 0;
  /// The hero is noticed when nearer than this (and seen).
  float Radius = 0;
  /// Seconds between two checks.
  float CheckTheTarget = 0;
  /// Base of the jump and push impulses.
  float jumpPower = 0;
  /// The attack animation plays when the hero is nearer than this.
  float RadiusAttack = 0;
  /// State: last measured distance to the hero.
  float dis = 0;
  /// State: engaged.
  bool Inside = false;
  /// State: a flyer has made its one jump after the hero's death.
  bool PushOne = false;
  Ref<Body> rb;
  /// Bools "Inside" and "Attack".
  Ref<Animator> Anima;
  bool FlyingEnemy = false;
  /// Walks the ceiling: jumps downward, faces mirrored.
  bool Upside = false;
  /// State: direction of a flyer's last random push.
  Vec2 jumpFlyDir;
  Ref<Player> thePlayerr;
  /// State: what the last line of sight hit first (an object of the hit area), or nothing.
  Ref<SceneObject> ryy;
  /// Layer mask of the line of sight.
  int checkAllow = -1;

  /// Random size, the hero, the check rhythm.
  void Start() override;
  /// Head and facing toward a near hero, the line of sight, the chase while he is seen.
  void Update() override;
  /// Radius, RadiusAttack and the line of sight, for the level designer.
  void DescribeDebug(DebugDraw& draw) const override;

  /// Every CheckTheTarget s: jumps at a seen hero in reach, calms down otherwise.
  void CheckTarget();

 private:
  Vec3 ParentPosition() const;
  void SetAnimBool(const char* name, bool value);
  /// The last line of sight met the hero's body.
  bool SeesHero() const;
};

/// The z rotation in degrees that a head looking along `dir` keeps once its look rotation is
/// flattened to the quaternion (0, 0, z, 1): a tilt toward the hero, less than his elevation.
float FlattenedLookTilt(Vec2 dir);

}  // namespace grapnel
