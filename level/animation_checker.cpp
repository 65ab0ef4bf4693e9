// AnimationChecker: impact sound and camera shake of a trap that strikes on screen.
#include "level/animation_checker.h"

#include "game/contact_names.h"
#include "game/store_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace grapnel {

namespace {

constexpr double kShakeSettleSeconds = 0.005;
/// The holder's depth while it shakes.
constexpr float kShakeDepth = -10;

}  // namespace

void AnimationChecker::Describe(ClassBuilder<AnimationChecker>& d) {
  GRAPNEL_FIELDS(d, Shaker, sprite, impactSound, ShakeDuration, ShakePower);
  GRAPNEL_OPERATIONS(d, ShakeScreen);
}

void AnimationChecker::Start() { Shaker = scene().Find(kCameraFollowName); }

void AnimationChecker::Update() {
  // Any camera, not only the main one: the camera list keeps this free of scene scans.
  True = sprite && sprite->IsActiveAndEnabled() && Camera::AnyShows(scene(), sprite->WorldBounds());
}

void AnimationChecker::ShakeScreen() {
  if (!True) return;
  if (impactSound) impactSound->Play();
  // 1 in the settings switches the shake off.
  if (ShakeDuration > 0 && engine().store().GetInt(kCameraShakeOffKey) == 0)
    StartSequence("shake", shake(ShakeDuration, ShakePower));
  True = false;
}

Sequence AnimationChecker::shake(float Duration, float Power) {
  Ref<SceneObject> holder = Shaker;
  if (!holder) co_return;
  Vec3 before = holder->transform.local_position();
  co_await WaitSeconds(kShakeSettleSeconds);
  // Another shake moved the holder meanwhile: leave it to that one.
  if (!holder || !SamePosition(holder->transform.local_position(), before)) co_return;
  for (float elapsed = 0; elapsed < Duration; elapsed += engine().time.delta()) {
    if (!holder) co_return;
    Random& random = engine().random;
    float x = random.Range(-1.0f, 1.0f) * Power;
    float y = random.Range(-1.0f, 1.0f) * Power;
    holder->transform.SetLocalPosition({x, y, kShakeDepth});
    co_await NextFrame();
  }
}

}  // namespace grapnel
