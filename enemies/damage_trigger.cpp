// DamageTrigger: its start, its travel and the kill tests in their order.
#include "enemies/damage_trigger.h"

#include "enemies/bats_attack.h"
#include "enemies/enemy.h"
#include "enemies/handing_enemy.h"
#include "enemies/spikes.h"
#include "enemies/the_skeletons.h"
#include "enemies/traps.h"
#include "game/contact_names.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// Scene objects carry an empty tag unless the level designer gives one; both count as untagged.
bool IsUntagged(const SceneObject& o) { return o.tag.empty() || o.tag == kUntaggedTag; }

}  // namespace

void DamageTrigger::Describe(ClassBuilder<DamageTrigger>& d) {
  GRAPNEL_FIELDS(d, isCat, Mover, MoveSpeed, DestroyTime, Parent);
}

void DamageTrigger::ArmForHero() { isCat = true; }

void DamageTrigger::Start() {
  if (Player* hero = Player::ply.get()) effect = hero->DeathEffect;
  if (!Parent) Parent = &object();
  if (DestroyTime > 0) scene().Destroy(Parent.get(), DestroyTime);
}

void DamageTrigger::Update() {
  if (!Mover || !Parent) return;
  Transform& t = Parent->transform;
  t.Translate(Vec3(t.right() * (MoveSpeed * engine().time.delta())));
}

void DamageTrigger::Kill(const SceneObject& victim, SceneObject* tmpl, SceneObject* doomed) {
  // Nothing to take away (a hanging enemy without its holder): no effect and no reward, or a
  // victim staying in the area would pay out on every physics step.
  if (!doomed) return;
  if (tmpl) scene().Clone(*tmpl, victim.transform.position(), victim.transform.rotation());
  scene().Destroy(doomed);
  if (isCat)
    if (Player* hero = Player::ply.get()) hero->touchedEnemyAbillty4();
}

// The first step in the area counts: the hook knocks an enemy away as it enters (enemy), so
// friend 3's killing hook, which rides on it, would otherwise never see that enemy stay.
void DamageTrigger::OnTriggerEnter(Area& other) { KillWhatIsIn(other); }
void DamageTrigger::OnTriggerStay(Area& other) { KillWhatIsIn(other); }

void DamageTrigger::KillWhatIsIn(Area& other) {
  SceneObject& body = other.object();
  // A victim already destroyed in this step (a second area of the same body) dies once.
  if (body.destroyed() || !IsUntagged(body)) return;
  SceneObject* death_effect = effect.get();

  // 1. A patrolling enemy; never the pursuer.
  if (enemy* walker = body.GetComponent<enemy>(); walker && !walker->Target) Kill(body, death_effect, &body);
  // 2. Attacking bats and 3. skeletons.
  if (body.GetComponent<BatsAttack>()) Kill(body, death_effect, &body);
  if (body.GetComponent<TheSkeletons>()) Kill(body, death_effect, &body);
  // 4. A hanging enemy goes with everything it hangs from.
  if (HandingEnemy* hanging = body.GetComponent<HandingEnemy>()) Kill(body, death_effect, hanging->holderofAll.get());
  // 5. A breakable spike, with its own effect when it has one.
  if (Spikes* spike = body.GetComponent<Spikes>(); spike && spike->DestroyIfTouched) {
    SceneObject* own_effect = spike->destroyEffect.get();
    SceneObject* parent = spike->Parent.get();
    Kill(body, own_effect ? own_effect : death_effect, parent ? parent : &spike->object());
  }
  // 6. An arrow.
  if (Traps* trap = body.GetComponent<Traps>(); trap && trap->ArrowIs) Kill(body, trap->ImpactEffect.get(), &trap->object());
}

}  // namespace grapnel
