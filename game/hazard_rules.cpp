// The shared hazard rules.
#include "game/hazard_rules.h"

#include "game/contact_names.h"
#include "platform/scene_object.h"

namespace grapnel {

bool HasHookName(const SceneObject& body) { return body.name == kHookName; }

// The name alone is not enough: a body named "Hook" without the hook component, or a hook at rest,
// gives false.
bool IsHookHit(const SceneObject& body, bool carries_hook, const HeroHazardState& hero) {
  return HasHookName(body) && carries_hook && !hero.HookStoppedNow;
}

}  // namespace grapnel
