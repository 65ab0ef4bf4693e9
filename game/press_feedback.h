// The press feedback of on-screen controls: a control shrinks while it is held down.
#pragma once

namespace grapnel {

class SceneObject;

/// How much a pressed control shrinks, on all three axes.
inline constexpr float kPressShrink = 1.1f;

/// A control went down: its local scale is divided by kPressShrink. Nothing without a control.
void PressControl(SceneObject* control);
/// A control went up: its local scale is multiplied by kPressShrink, undoing PressControl.
void ReleaseControl(SceneObject* control);

}  // namespace grapnel
