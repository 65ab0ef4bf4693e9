// DragonBall: the dragon's explosive ball. It leaves along its up axis and falls in an arc; the
// first solid body or the hero it meets, or the end of its fuse, sets it off: the hero within
// `Radius` dies under the hazard rules and the blast plays out. Then it deactivates itself, so
// the dragon can launch it again from its pool.
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;
class ParticleEffect;
class SceneObject;

class DragonBall : public Component {
  GRAPNEL_COMPONENT(DragonBall)
 public:
  /// Launch speed, world units per second.
  float Speed = 6;
  /// Downward pull, world units per second squared.
  float Gravity = 3;
  /// Seconds of flight before the ball goes off by itself.
  float FuseTime = 3;
  /// Blast radius in world units around the ball.
  float Radius = 1.2f;
  /// Seconds the blast plays before the ball is put away.
  float BlastTime = 0.6f;
  /// The ball's picture, hidden by the blast. Optional.
  Ref<SceneObject> BallSprite;
  /// The blast's particles. Optional.
  Ref<ParticleEffect> Explosion;
  /// The blast's sound. Optional.
  Ref<AudioSource> BlastSound;

  /// Each launch (a fresh clone or a pooled ball placed again): the flight starts afresh along
  /// the up axis the ball was placed with.
  void OnEnable() override;
  /// The flight, the fuse, and once gone off the blast's time.
  void Update() override;
  /// A solid area (walls, floors) or the hero sets the ball off; other triggers (the hook, the
  /// dragon's hit boxes, other balls) do not.
  void OnTriggerEnter(Area& other) override;

  /// Sets the ball off now (nothing if it already went off).
  void Explode();
  bool exploded() const { return exploded_; }

 private:
  Vec2 velocity_;
  float age_ = 0;
  bool exploded_ = false;
};

}  // namespace grapnel
