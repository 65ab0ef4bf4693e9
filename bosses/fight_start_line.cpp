// FightStartLine: the hero's first entry fires the bound event once.
#include "bosses/fight_start_line.h"

#include "game/contact_names.h"
#include "platform/physics/area.h"
#include "platform/scene_object.h"

namespace grapnel {

void FightStartLine::Describe(ClassBuilder<FightStartLine>& d) { GRAPNEL_FIELDS(d, onCross, Crossed); }

void FightStartLine::OnTriggerEnter(Area& other) {
  if (Crossed || other.object().tag != kPlayerTag) return;
  Crossed = true;
  onCross.Fire();
}

}  // namespace grapnel
