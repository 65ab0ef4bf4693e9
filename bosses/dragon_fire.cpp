// DragonFire: the fire breath's particles against the hero.
#include "bosses/dragon_fire.h"

#include "game/contact_names.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

void DragonFire::Describe(ClassBuilder<DragonFire>&) {}

void DragonFire::OnParticleHit(SceneObject& other) {
  Player* hero = Player::ply.get();
  if (hero && &other == &hero->object() && MayHurtHero(hero)) hero->KillPlayer();
}

}  // namespace grapnel
