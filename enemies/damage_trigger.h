// DamageTrigger: a trigger area that destroys the enemies and destructible hazards staying in
// it; may travel along its right axis and remove itself after a set time.
#pragma once

#include "game/hero_weapon.h"

namespace grapnel {

class DamageTrigger : public HeroWeapon {
  GRAPNEL_COMPONENT(DamageTrigger)
 private:
  /// Spawned where a victim dies; the hero's death effect, taken at level start.
  Ref<SceneObject> effect;

 public:
  /// The hero's killing-hook ability: every kill also rewards the hero.
  bool isCat = false;
  /// Travels by itself along the Parent's right axis.
  bool Mover = false;
  /// World units per second.
  float MoveSpeed = 0;
  /// Above 0: Parent is destroyed this many seconds after the level start (or activation).
  float DestroyTime = 0;
  /// What travels and is destroyed; when empty, this object.
  Ref<SceneObject> Parent;

  /// Sets isCat.
  void ArmForHero() override;
  void Start() override;
  void Update() override;
  /// Kills untagged victims in the area: a patrolling enemy, attacking bats, skeletons, a hanging
  /// enemy, a breakable spike, an arrow; each with its effect. A victim is taken in the step it
  /// enters as well as in every later step it stays.
  void OnTriggerEnter(Area& other) override;
  void OnTriggerStay(Area& other) override;

 private:
  /// The kill tests, in their order, on one body in the area.
  void KillWhatIsIn(Area& other);
  /// Clones `tmpl` (when set) at the victim's place and destroys `doomed`; nothing without `doomed`.
  void Kill(const SceneObject& victim, SceneObject* tmpl, SceneObject* doomed);
};

}  // namespace grapnel
