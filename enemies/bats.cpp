// Bats: the one-time burst and the bats' flight to their points.
#include "enemies/bats.h"

#include "game/contact_names.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/scene.h"

namespace grapnel {

namespace {

/// Between one bat's "Fly" and its cry and departure.
constexpr float kTakeOffSeconds = 0.25f;
/// From the last bat's departure to the flock's end.
constexpr float kFlockLifeSeconds = 15;
constexpr const char* kFlyTrigger = "Fly";

}  // namespace

void Bats::Describe(ClassBuilder<Bats>& d) {
  GRAPNEL_FIELDS(d, Bat, Points, once, Speed);
  GRAPNEL_SEQUENCES(d, CallStart);
}

void Bats::Start() { Go.assign(Bat.size(), false); }

void Bats::Update() {
  if (!once) return;
  const float step = Speed * engine().time.delta();
  for (std::size_t i = 0; i < Go.size() && i < Bat.size(); ++i) {
    SceneObject* bat = Bat[i].get();
    SceneObject* point = i < Points.size() ? Points[i].get() : nullptr;
    if (!Go[i] || !bat || !point) continue;
    bat->transform.SetPosition(StepToward2D(bat->transform.position(), point->transform.position(), step));
  }
}

void Bats::OnTriggerEnter(Area& other) {
  if (once || other.object().tag != kPlayerTag) return;
  once = true;
  StartSequence("CallStart");
  // The flock fires once: its box area goes, whatever the hero does later.
  if (BoxArea* area = GetComponent<BoxArea>()) area->enabled = false;
}

Sequence Bats::CallStart() {
  if (Go.size() < Bat.size()) Go.resize(Bat.size(), false);
  for (std::size_t i = 0; i < Bat.size(); ++i) {
    if (SceneObject* bat = Bat[i].get())
      if (Animator* anim = bat->GetComponent<Animator>()) anim->SetTrigger(kFlyTrigger);
    co_await WaitSeconds(kTakeOffSeconds);
    if (SceneObject* bat = Bat[i].get())
      if (AudioSource* cry = bat->GetComponent<AudioSource>()) cry->Play();
    Go[i] = true;
  }
  co_await WaitSeconds(kFlockLifeSeconds);
  scene().Destroy(&object());
}

}  // namespace grapnel
