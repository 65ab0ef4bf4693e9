// EyeOfEvils: an eye that sinks and explodes after its time or when it touches the hero, killing
// him and tossing the skeletons within its radius; the hook breaks it without an explosion.
#pragma once

#include "platform/component.h"

namespace grapnel {

class EyeOfEvils : public Component {
  GRAPNEL_COMPONENT(EyeOfEvils)
 public:
  /// Sinking speed, world units per second; a random 0 to 2 is added at start.
  float speed = 0;
  /// Seconds from start to the explosion.
  float TimeToExplode = 0;
  /// Explosion radius; at 0 or below the explosion reaches nothing.
  float Radius = 0;
  /// The explosion, spawned at the eye.
  Ref<SceneObject> ImpactEffect;
  /// Spawned where the hook breaks the eye.
  Ref<SceneObject> deathEffect;
  /// It has not exploded yet.
  bool once = true;

  /// Adds the random speed and schedules "Explode".
  void Start() override;
  /// Sinks along its own down axis.
  void Update() override;
  /// The hero's touch explodes it at once; the hook breaks it.
  void OnTriggerEnter(Area& other) override;
  /// The explosion radius, for the level designer.
  void DescribeDebug(DebugDraw& draw) const override;

  /// Spawns the explosion, kills a hero within `Radius` (his own guards apply), tosses every
  /// skeleton within it upward and destroys the eye. Nothing once the eye is gone.
  void Explode();

 private:
  /// Exploded or broken: the eye is on its way out and reacts to nothing more.
  bool gone_ = false;
};

}  // namespace grapnel
