// The press feedback of on-screen controls.
#include "game/press_feedback.h"

#include "platform/scene_object.h"

namespace grapnel {

// Each press needs exactly one release: two presses in a row take a scale of 1 to about 0.91, then
// 0.83.
void PressControl(SceneObject* control) {
  if (!control) return;
  const Vec3 s = control->transform.local_scale();
  control->transform.SetLocalScale({s.x / kPressShrink, s.y / kPressShrink, s.z / kPressShrink});
}

void ReleaseControl(SceneObject* control) {
  if (control) control->transform.SetLocalScale(control->transform.local_scale() * kPressShrink);
}

}  // namespace grapnel
