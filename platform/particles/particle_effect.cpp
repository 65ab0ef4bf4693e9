// ParticleEffect: emission cycles, motion, colour over life and hits against physics areas.
#include "platform/particles/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace grapnel {
namespace {

Color Blend(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

/// The object of the first area at `point` outside the emitter's own rig (its object and the
/// objects it hangs from, whose areas the particles start inside), or null.
SceneObject* FirstHit(PhysicsWorld& world, Vec2 point, std::uint32_t mask, const SceneObject& emitter) {
  for (Area* area : world.OverlapPoint(point, mask)) {
    SceneObject& hit = area->object();
    if (&hit != &emitter && !emitter.transform.IsChildOf(hit)) return &hit;
  }
  return nullptr;
}

}  // namespace

void ParticleEffect::Describe(ClassBuilder<ParticleEffect>& d) {
  d.Field("duration", &ParticleEffect::duration)
      .Field("looping", &ParticleEffect::looping)
      .Field("playOnAwake", &ParticleEffect::play_on_awake)
      .Field("rate", &ParticleEffect::rate)
      .Field("burst", &ParticleEffect::burst)
      .Field("lifetime", &ParticleEffect::lifetime)
      .Field("speed", &ParticleEffect::speed)
      .Field("spread", &ParticleEffect::spread)
      .Field("gravity", &ParticleEffect::gravity)
      .Field("startSize", &ParticleEffect::start_size)
      .Field("startColor", &ParticleEffect::start_color)
      .Field("endColor", &ParticleEffect::end_color)
      .Field("collides", &ParticleEffect::collides)
      .Field("collisionMask", &ParticleEffect::collision_mask)
      .Field("maxParticles", &ParticleEffect::max_particles)
      .Field("destroyWhenDone", &ParticleEffect::destroy_when_done);
  GRAPNEL_OPERATIONS(d, Play, Stop, Clear);
}

void ParticleEffect::Awake() {
  // One number from the game's stream, taken once, so particles never shift it frame by frame.
  random_.Seed(engine().random.NextU32());
}

void ParticleEffect::OnEnable() {
  if (play_on_awake) Play();
}

void ParticleEffect::OnDisable() {
  Stop();
  Clear();
}

void ParticleEffect::Play() {
  if (emitting_) return;
  emitting_ = true;
  played_ = true;
  burst_due_ = true;
  cycle_time_ = 0;
  owed_ = 0;
}

void ParticleEffect::Stop() {
  emitting_ = false;
  burst_due_ = false;
}

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Update() {
  const float dt = engine().time.delta();
  if (!(dt > 0)) return;

  // 1. Age, retire and move the living particles.
  for (Particle& p : particles_) p.age += dt;
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  for (Particle& p : particles_) {
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.color = Blend(start_color, end_color, p.lifetime > 0 ? p.age / p.lifetime : 1);
  }
  // 2. Emit.
  if (emitting_) Emit(dt);
  // 3. Hits.
  if (collides) Collide();
  // 4. A finished one-shot effect goes.
  if (destroy_when_done && played_ && !IsPlaying()) scene().Destroy(&object());
}

void ParticleEffect::Emit(float dt) {
  if (burst_due_) {
    burst_due_ = false;
    Spawn(burst);
  }
  float before = cycle_time_;
  cycle_time_ += dt;
  if (!looping) {
    owed_ += rate * (std::min(cycle_time_, duration) - std::min(before, duration));
  } else {
    owed_ += rate * dt;
  }
  int count = static_cast<int>(owed_);
  owed_ -= static_cast<float>(count);
  Spawn(count);
  if (!looping) {
    if (cycle_time_ >= duration) emitting_ = false;
    return;
  }
  // A new cycle begins with its burst; a cycle of no length bursts once.
  if (duration > 0 && cycle_time_ >= duration) {
    cycle_time_ = std::fmod(cycle_time_, duration);
    Spawn(burst);
  }
}

void ParticleEffect::Spawn(int count) {
  const Vec2 origin = transform().position().xy();
  const Vec2 up = transform().up();
  for (int i = 0; i < count; ++i) {
    if (static_cast<int>(particles_.size()) >= max_particles) return;
    Particle p;
    p.position = origin;
    p.velocity = Rotate(up, random_.Range(-spread / 2, spread / 2)) * speed;
    p.lifetime = lifetime;
    p.size = start_size;
    p.color = start_color;
    particles_.push_back(p);
  }
}

void ParticleEffect::Collide() {
  const auto mask = static_cast<std::uint32_t>(collision_mask);
  std::vector<Ref<SceneObject>> hits;
  std::erase_if(particles_, [&](const Particle& p) {
    SceneObject* hit = FirstHit(scene().physics(), p.position, mask, object());
    if (hit) hits.emplace_back(hit);
    return hit != nullptr;
  });
  // Hits go out after the particles are settled, so a hit handler may play, stop or clear this
  // effect or destroy either object.
  for (const Ref<SceneObject>& ref : hits) {
    SceneObject* hit = ref.get();
    if (!hit || hit->destroyed()) continue;
    hit->SendParticleHit(object());
    if (!object().destroyed()) object().SendParticleHit(*hit);
  }
}

}  // namespace grapnel
