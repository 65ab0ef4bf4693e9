// SpriteChange: the repeating picture swap.
#include "objects/sprite_change.h"

#include "platform/render/sprite_renderer.h"

namespace grapnel {

void SpriteChange::Describe(ClassBuilder<SpriteChange>& d) {
  GRAPNEL_FIELDS(d, ChangeSprite, TheSprite, Sprites, Wait, count);
  GRAPNEL_OPERATIONS(d, DoSpriteChange);
}

void SpriteChange::Start() {
  if (!ChangeSprite) return;
  DoSpriteChange();
  InvokeRepeating("DoSpriteChange", 0, Wait);
}

void SpriteChange::DoSpriteChange() {
  if (!TheSprite || Sprites.empty()) return;
  // A count set out of range in the scene starts over from the first picture.
  if (count < 0 || count >= static_cast<int>(Sprites.size())) count = 0;
  TheSprite->picture = Sprites[count];
  ++count;
  if (count == static_cast<int>(Sprites.size())) count = 0;
}

}  // namespace grapnel
