// AnimationChecker: on a trap, plays the impact sound when the trap's animation strikes while it is
// on screen, and shakes the camera holder unless the settings switched that off.
#pragma once

#include "platform/component.h"

namespace grapnel {

class AudioSource;
class SpriteRenderer;

class AnimationChecker : public Component {
  GRAPNEL_COMPONENT(AnimationChecker)
 public:
  static constexpr float kDefaultShakeDuration = 0.3f;
  static constexpr float kDefaultShakePower = 0.15f;

 private:
  /// The trap's sprite was visible in the last frame.
  bool True = false;

 public:
  /// The camera holder, found at level start by its name "CameraFollow".
  Ref<SceneObject> Shaker;
  Ref<SpriteRenderer> sprite;
  Ref<AudioSource> impactSound;
  /// Seconds the camera holder shakes at an impact; 0 or less: the impact is only heard.
  float ShakeDuration = kDefaultShakeDuration;
  /// Largest offset of the shake, in world units.
  float ShakePower = kDefaultShakePower;

  void Start() override;
  /// Notes whether the sprite is visible to any camera.
  void Update() override;
  /// Called by the trap's animation at its moment of impact: sound and shake when on screen.
  void ShakeScreen();
  /// Jitters the holder's local position for `Duration` seconds; gives way to a shake already
  /// running (the holder moved during its first short wait). The position is not restored.
  Sequence shake(float Duration, float Power);

  bool visible_last_frame() const { return True; }
};

}  // namespace grapnel
