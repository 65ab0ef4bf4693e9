// DamageTrigger: its start, its travel and the kill tests in their order.
#include "enemies/damage_trigger.h"

#include "enemies/enemy.h"
#include "game/contact_names.h"
#include "platform/by_name.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// Scene objects carry an empty tag unless the level designer gives one; both count as untagged.
bool IsUntagged(const SceneObject& o) { return o.tag.empty() || o.tag == kUntaggedTag; }

/// A scene-object field of a component reached by class name; null when absent or empty.
SceneObject* ObjectField(const Component& c, const char* field) {
  std::optional<Value> v = GetFieldByName(c, field);
  if (!v) return nullptr;
  SceneObject* const* p = v->As<SceneObject*>();
  return p ? *p : nullptr;
}

bool BoolField(const Component& c, const char* field) {
  std::optional<Value> v = GetFieldByName(c, field);
  const bool* p = v ? v->As<bool>() : nullptr;
  return p && *p;
}

}  // namespace

void DamageTrigger::Describe(ClassBuilder<DamageTrigger>& d) {
  GRAPNEL_FIELDS(d, isCat, Mover, MoveSpeed, DestroyTime, Parent);
}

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
  if (GetComponentByClassName(body, "BatsAttack")) Kill(body, death_effect, &body);
  if (GetComponentByClassName(body, "TheSkeletons")) Kill(body, death_effect, &body);
  // 4. A hanging enemy goes with everything it hangs from.
  if (Component* hanging = GetComponentByClassName(body, "HandingEnemy"))
    Kill(body, death_effect, ObjectField(*hanging, "holderofAll"));
  // 5. A breakable spike, with its own effect when it has one.
  if (Component* spike = GetComponentByClassName(body, "Spikes"); spike && BoolField(*spike, "DestroyIfTouched")) {
    SceneObject* own_effect = ObjectField(*spike, "destroyEffect");
    SceneObject* parent = ObjectField(*spike, "Parent");
    Kill(body, own_effect ? own_effect : death_effect, parent ? parent : &spike->object());
  }
  // 6. An arrow.
  if (Component* trap = GetComponentByClassName(body, "Traps"); trap && BoolField(*trap, "ArrowIs"))
    Kill(body, ObjectField(*trap, "ImpactEffect"), &trap->object());
}

}  // namespace grapnel
