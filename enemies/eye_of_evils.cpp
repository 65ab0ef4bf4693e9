// EyeOfEvils: the sinking, the explosion and what it reaches, and the hook's break.
#include "enemies/eye_of_evils.h"

#include <algorithm>
#include <vector>

#include "enemies/the_skeletons.h"
#include "game/contact_names.h"
#include "game/hazard_rules.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

constexpr float kMaxExtraSpeed = 2;
/// The upward impulse an explosion gives every skeleton within its radius.
constexpr Vec2 kSkeletonToss{0, 1};
/// The explosion radius on the debug overlay.
constexpr Color kRadiusColor{1, 0.2f, 0.3f, 1};

}  // namespace

void EyeOfEvils::Describe(ClassBuilder<EyeOfEvils>& d) {
  GRAPNEL_FIELDS(d, speed, TimeToExplode, Radius, ImpactEffect, deathEffect, once);
  GRAPNEL_OPERATIONS(d, Explode);
}

void EyeOfEvils::Start() {
  speed += engine().random.Range(0.0f, kMaxExtraSpeed);
  Invoke("Explode", TimeToExplode);
}

void EyeOfEvils::Update() {
  transform().Translate(Vec3(transform().up() * -(speed * engine().time.delta())));
}

void EyeOfEvils::OnTriggerEnter(Area& other) {
  if (gone_) return;
  SceneObject& body = other.object();
  // 1. The hero's touch: an invulnerable hero does not set it off.
  if (once && body.tag == kPlayerTag) {
    const Player* hero = Player::ply.get();
    if (!hero || !hero->Immoral) {
      CancelInvoke("Explode");
      Explode();
      once = false;
      return;
    }
  }
  // 2. The hook breaks it.
  if (HasHookName(body)) {
    gone_ = true;
    CancelInvoke("Explode");
    const Vec3 here = transform().position();
    if (deathEffect) scene().Clone(*deathEffect, here, transform().rotation());
    if (Player* hero = Player::ply.get(); hero && hero->HookAudioDestroy)
      scene().Clone(*hero->HookAudioDestroy, here, transform().rotation());
    scene().Destroy(&object());
  }
}

void EyeOfEvils::Explode() {
  if (gone_) return;
  gone_ = true;
  once = false;
  const Vec3 here = transform().position();
  if (ImpactEffect) scene().Clone(*ImpactEffect, here, transform().rotation());
  if (Radius > 0) {
    // Each object once, however many areas it has within the radius.
    std::vector<SceneObject*> reached;
    for (Area* area : scene().physics().OverlapCircle(here.xy(), Radius)) {
      SceneObject* o = &area->object();
      if (o->destroyed() || std::find(reached.begin(), reached.end(), o) != reached.end()) continue;
      reached.push_back(o);
    }
    for (SceneObject* o : reached) {
      if (Player* hero = o->GetComponent<Player>()) hero->KillPlayer();
      if (o->GetComponent<TheSkeletons>())
        if (Body* body = o->GetComponent<Body>()) body->AddImpulse(kSkeletonToss);
    }
  }
  scene().Destroy(&object());
}

void EyeOfEvils::DescribeDebug(DebugDraw& draw) const {
  draw.Circle(transform().position().xy(), Radius, kRadiusColor);
}

}  // namespace grapnel
