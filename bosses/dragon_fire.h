// DragonFire: makes the particles of the effect on its object burn: a particle that reaches the
// hero kills him under the hazard rules. The dragon's fire breath carries it.
#pragma once

#include "platform/component.h"

namespace grapnel {

class DragonFire : public Component {
  GRAPNEL_COMPONENT(DragonFire)
 public:
  /// A particle of this object's effect touched `other`: the hero dies unless protected.
  void OnParticleHit(SceneObject& other) override;
};

}  // namespace grapnel
