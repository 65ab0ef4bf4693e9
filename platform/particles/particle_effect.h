// ParticleEffect: a point emitter of simple particles, simulated in scaled time, that can hit areas.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/random.h"

namespace grapnel {

/// One particle in world space.
struct Particle {
  Vec2 position;
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0;
  /// Blended from the start colour to the end colour over its life.
  Color color;
};

/// Emits from its object's position, within `spread` degrees around the object's up axis. The
/// simulation is the same at every quality level (a front end may draw fewer); its randomness
/// comes from a generator of its own, seeded once from the engine's at creation.
class ParticleEffect : public Component {
  GRAPNEL_COMPONENT(ParticleEffect)
 public:
  /// Seconds of one emission cycle.
  float duration = 1;
  /// Starts a new cycle (with its burst) at the end of each one instead of stopping.
  bool looping = true;
  /// Plays each time the object becomes active.
  bool play_on_awake = true;
  /// Particles per second while emitting.
  float rate = 10;
  /// Particles at the start of each cycle.
  int burst = 0;
  float lifetime = 1;
  float speed = 2;
  /// Full width of the cone of directions, in degrees; 360 emits all around.
  float spread = 30;
  /// Downward acceleration, world units per second squared.
  float gravity = 0;
  float start_size = 0.2f;
  Color start_color;
  Color end_color{1, 1, 1, 0};
  /// Each particle dies on the first area it touches and both objects get a particle hit. Areas
  /// of the effect's own object and of the objects it hangs from are not hit.
  bool collides = false;
  /// Layers the particles hit; every bit set hits all.
  int collision_mask = -1;
  int max_particles = 100;
  /// Destroys its object once a cycle has played out and its last particle is gone, so a
  /// one-shot effect cloned where something happened cleans up after itself.
  bool destroy_when_done = false;

  /// Starts emitting a fresh cycle; does nothing while already emitting.
  void Play();
  /// Stops emitting; living particles play out.
  void Stop();
  /// Removes every living particle.
  void Clear();
  /// Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }
  /// The living particles, for drawing.
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void OnEnable() override;
  /// Leaving the scene (deactivation) stops the effect and removes its particles.
  void OnDisable() override;
  void Update() override;

 private:
  void Emit(float dt);
  void Spawn(int count);
  void Collide();

  Random random_;
  bool emitting_ = false;
  bool played_ = false;
  bool burst_due_ = false;
  /// Seconds into the current cycle.
  float cycle_time_ = 0;
  /// Fraction of a particle owed by the rate, carried between frames.
  float owed_ = 0;
  std::vector<Particle> particles_;
};

}  // namespace grapnel
