// Registers the animation module's component classes.
#include "platform/anim/register_animation.h"

#include "platform/anim/animator.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterAnimationClasses(ClassRegistry& registry) { registry.Register<Animator>(); }

}  // namespace grapnel
