// Spikes: start, travel and homing, the contacts in their order, and the particle hits.
#include "enemies/spikes.h"

#include "game/contact_names.h"
#include "game/spike_boss.h"
#include "game/store_keys.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/hazards.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// The only quality level at which a spike keeps its lights.
constexpr int kQualityHigh = 2;

}  // namespace

void Spikes::Describe(ClassBuilder<Spikes>& d) {
  GRAPNEL_FIELDS(d, TimeToDestroy, forBoss, man, MoveIt, TargetPlayer, DestroyIfTouched, DestroyByHook, HaveLight,
      Speed, Parent, destroyEffect, plyy, LightsToEnd);
  GRAPNEL_OPERATIONS(d, OnDestroyed);
}

void Spikes::Start() {
  // 1. The burn-out.
  if (TimeToDestroy != 0) {
    scene().Destroy(&object(), TimeToDestroy);
    Invoke("OnDestroyed", TimeToDestroy);
  }
  // 2. The hero, 3. the Parent, 4. the lights.
  if (TargetPlayer) plyy = Player::ply;
  if (!Parent) Parent = &object();
  if (HaveLight && engine().store().GetInt(kQualityKey) < kQualityHigh)
    for (auto& light : LightsToEnd)
      if (light) light->SetActive(false);
}

void Spikes::OnDestroyed() {
  if (destroyEffect) scene().Clone(*destroyEffect, transform().position(), transform().rotation());
}

void Spikes::Update() {
  if (!Parent) return;
  Transform& moved = Parent->transform;
  const float step = Speed * engine().time.delta();
  if (MoveIt) moved.Translate(Vec3(moved.right() * step));
  if (TargetPlayer)
    if (Player* hero = plyy.get()) moved.SetPosition(StepToward2D(moved.position(), hero->transform().position(), step));
}

void Spikes::OnTriggerEnter(Area& other) {
  // A spike that broke earlier in this step is already gone.
  if (broken_) return;
  SceneObject& body = other.object();
  const bool hook = IsHook(body);
  if (body.tag != kPlayerTag) {
    // 1. Anything else breaks a breakable spike: walls and other bodies as well as the hook.
    if (DestroyIfTouched) Break();
  } else {
    // 2. The hero: the kill, and a breakable spike breaks on him.
    Player* hero = Player::ply.get();
    if (MayHurtHero(hero)) {
      hero->KillPlayer();
      if (DestroyIfTouched) Break();
    }
  }
  // The hook breaks a spike made for it, whatever tag the level gives the hook.
  if (hook && DestroyByHook && !broken_) {
    broken_ = true;
    Player* hero = Player::ply.get();
    if (destroyEffect && Parent) scene().Clone(*destroyEffect, Parent->transform.position(), Parent->transform.rotation());
    if (hero && hero->HookAudioDestroy) scene().Clone(*hero->HookAudioDestroy, transform().position(), transform().rotation());
    if (Parent) scene().Destroy(Parent.get());
  }
  // 3. Either way, a moving hook's hit on a boss spike reaches the boss.
  if (forBoss && man && IsHookHit(body))
    if (SpikeBoss* boss = man->GetComponent<SpikeBoss>()) boss->GetDamaged();
}

void Spikes::OnParticleHit(SceneObject& other) {
  if (other.tag != kPlayerTag) return;
  if (Player* hero = Player::ply.get()) hero->KillPlayer();
}

void Spikes::Break() {
  if (broken_ || !Parent) return;
  broken_ = true;
  if (destroyEffect) scene().Clone(*destroyEffect, Parent->transform.position(), Parent->transform.rotation());
  scene().Destroy(Parent.get());
}

}  // namespace grapnel
