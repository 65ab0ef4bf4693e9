// ParticleEffect: emission cycles, stop and clear, time scale, direction, reproducible randomness
// that leaves the game's random stream alone, and hits delivered to both objects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/physics/layers.h"
#include "test_scene.h"

namespace grapnel {
namespace {

/// Notes the particle hits its object hears.
class HitLog : public Component {
  GRAPNEL_COMPONENT(HitLog)
 public:
  // Gets one entry per hook call, in call order, so a hit reported twice to one object would show
  // as an extra name.
  std::vector<std::string> hits;
  void OnParticleHit(SceneObject& other) override { hits.push_back(other.name); }
};

void HitLog::Describe(ClassBuilder<HitLog>&) {}

// The fixture owns the engine. The object and the effect belong to its scene, so the raw pointers
// hold only while that engine lives and the object is not destroyed.
struct Fixture {
  std::unique_ptr<Engine> engine;
  SceneObject* object;
  ParticleEffect* effect;

  // All fields are set before Begin, and the tests find the effect playing without a call to Play.
  // One full cycle gives the burst of 5 plus 10 more over its second, each living half a second.
  explicit Fixture(std::uint64_t seed = 1, bool looping = false) : engine(testing::MakeEngine(seed)) {
    object = engine->scene().CreateObject("Sparks");
    effect = object->AddComponent<ParticleEffect>();
    effect->looping = looping;
    effect->duration = 1;
    effect->burst = 5;
    effect->rate = 10;
    effect->lifetime = 0.5f;
    effect->spread = 90;
    engine->scene().Begin("Test");
  }
  /// Frames of a tenth of a second.
  void Run(int frames) { testing::RunFrames(*engine, frames, 0.1f); }
};

TEST(ParticleEffect, BurstsEmitsForItsDurationAndPlaysOut) {
  Fixture f;
  EXPECT_TRUE(f.effect->IsPlaying()) << "plays on awake";
  f.Run(1);
  EXPECT_EQ(f.effect->particles().size(), 5u + 1u) << "the burst and a tenth of a second at 10 per second";
  // Together with the first frame this makes 10 frames of 0.1 s, the whole duration of 1.
  f.Run(9);
  EXPECT_FALSE(f.effect->IsEmitting()) << "one cycle of a second when not looping";
  EXPECT_TRUE(f.effect->IsPlaying()) << "its particles still live";
  std::size_t left = f.effect->particles().size();
  EXPECT_GT(left, 0u);
  // Five frames are 0.5 s, a full lifetime, so even a particle emitted at the very end of the
  // cycle has aged out.
  f.Run(5);
  EXPECT_TRUE(f.effect->particles().empty());
  EXPECT_FALSE(f.effect->IsPlaying());
  // Played again, a new cycle starts with its burst.
  f.effect->Play();
  f.Run(1);
  EXPECT_EQ(f.effect->particles().size(), 6u);
}

TEST(ParticleEffect, DestroyWhenDoneWaitsForItsLastParticle) {
  Fixture f;
  f.effect->destroy_when_done = true;
  // Emission ends at 1.0 s and the last particles live until about 1.5 s, so the object must still
  // exist at 1.4 s and be gone at 1.6 s.
  f.Run(14);
  ASSERT_NE(f.engine->scene().Find("Sparks"), nullptr) << "its last particles still live";
  f.Run(2);
  EXPECT_EQ(f.engine->scene().Find("Sparks"), nullptr);
}

TEST(ParticleEffect, StopLetsParticlesLiveOutAndClearRemovesThem) {
  Fixture f(1, /*looping=*/true);
  // 2.5 s is well past the duration of 1, so an effect that did not loop would have stopped
  // emitting.
  f.Run(25);
  EXPECT_TRUE(f.effect->IsEmitting()) << "a looping effect keeps emitting";
  f.effect->Stop();
  // Counted after Stop: from here the number can only fall. One frame of 0.1 s is shorter than the
  // 0.5 s lifetime, which leaves the effect playing.
  std::size_t alive = f.effect->particles().size();
  ASSERT_GT(alive, 0u);
  f.Run(1);
  EXPECT_LE(f.effect->particles().size(), alive);
  EXPECT_TRUE(f.effect->IsPlaying());
  f.effect->Clear();
  EXPECT_FALSE(f.effect->IsPlaying());
  f.Run(10);
  EXPECT_TRUE(f.effect->particles().empty());
  // Deactivating the object removes its particles; reactivating plays again.
  f.effect->Play();
  f.Run(2);
  f.object->SetActive(false);
  EXPECT_FALSE(f.effect->IsPlaying());
  f.object->SetActive(true);
  EXPECT_TRUE(f.effect->IsEmitting());
}

TEST(ParticleEffect, HoldsAtTimeScaleZero) {
  Fixture f;
  f.Run(3);
  // A copy, because the effect's own list is what the following frames could change.
  std::vector<Particle> before = f.effect->particles();
  f.engine->time.set_scale(0);
  // Two unscaled seconds are four lifetimes, so an effect that ignored the time scale would have
  // lost these particles.
  f.Run(20);
  ASSERT_EQ(f.effect->particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(f.effect->particles()[i].position, before[i].position);
}

TEST(ParticleEffect, FliesAlongTheObjectsUpAxisUnderGravity) {
  Fixture f;
  // Ends the play begun in the fixture, so that the only particle below comes from the new
  // settings.
  f.effect->Clear();
  f.effect->Stop();
  f.effect->spread = 0;
  f.effect->speed = 3;
  f.effect->burst = 1;
  f.effect->rate = 0;
  f.object->transform.SetRotation(90);  // up now points to -x
  f.object->transform.SetPosition({2, 1, 0});
  f.effect->Play();
  f.Run(1);
  ASSERT_EQ(f.effect->particles().size(), 1u);
  EXPECT_NEAR(f.effect->particles()[0].velocity.x, -3, 1e-5);
  EXPECT_NEAR(f.effect->particles()[0].velocity.y, 0, 1e-5);
  f.effect->gravity = 10;
  // The particle was emitted in the frame before without moving, so this is its first 0.1 s of
  // motion. Gravity changes the velocity first, to -10 * 0.1 = -1, and that new velocity then
  // moves it by -0.1 in y. Its alpha falls to 1 - 0.1 / 0.5 = 0.8.
  f.Run(1);
  const Particle& p = f.effect->particles()[0];
  EXPECT_NEAR(p.velocity.y, -1, 1e-5);
  EXPECT_NEAR(p.position.x, 2 - 0.3f, 1e-5);
  EXPECT_NEAR(p.position.y, 1 - 0.1f, 1e-5);
  EXPECT_NEAR(p.color.a, 1 - 0.1f / 0.5f, 1e-5) << "fades toward the end colour over its life";
}

TEST(ParticleEffect, SameSeedSameParticlesAndTheGameStreamIsLeftAlone) {
  Fixture a(42, true), b(42, true), c(7, true);
  a.Run(30);
  b.Run(30);
  c.Run(30);
  ASSERT_EQ(a.effect->particles().size(), b.effect->particles().size());
  for (std::size_t i = 0; i < a.effect->particles().size(); ++i)
    EXPECT_EQ(a.effect->particles()[i].position, b.effect->particles()[i].position);
  bool differs = false;
  // Bounded by both sizes, since nothing above requires the third effect to hold as many particles
  // as the first.
  for (std::size_t i = 0; i < a.effect->particles().size() && i < c.effect->particles().size(); ++i)
    differs = differs || !(a.effect->particles()[i].position == c.effect->particles()[i].position);
  EXPECT_TRUE(differs) << "another seed gives other directions";
  // The effect took exactly one number from the game's generator, at creation.
  Random game(42);
  // Skips the single number the effect took. The next ones agree even after 3 s of emission, so no
  // particle drew from the game's generator.
  game.NextU32();
  EXPECT_EQ(a.engine->random.NextU32(), game.NextU32());
}

TEST(ParticleEffect, AHitKillsTheParticleAndReachesBothObjectsOnce) {
  for (bool masked_out : {false, true}) {
    auto engine = testing::MakeEngine();
    Scene& scene = engine->scene();
    // The emitter stands inside its own mount's area, which its particles pass through unharmed.
    SceneObject* mount = scene.CreateObject("Mount");
    mount->AddComponent<BoxArea>()->size = {1, 1};
    SceneObject* spikes = scene.CreateObject("Spikes", mount);
    spikes->AddComponent<BoxArea>()->size = {1, 1};
    auto* spike_log = spikes->AddComponent<HitLog>();
    auto* effect = spikes->AddComponent<ParticleEffect>();
    effect->looping = false;
    // With no duration and no rate, the burst of 3 is all that is ever emitted.
    effect->duration = 0;
    effect->burst = 3;
    effect->rate = 0;
    effect->speed = 5;
    effect->spread = 0;
    effect->lifetime = 2;
    effect->collides = true;
    SceneObject* hero = scene.CreateObject("Hero");
    hero->layer = 3;
    // The hero's box is 1 high, so it spans y = 1.5 to 2.5, straight above the emitter. Particles
    // at speed 5 reach it after 0.3 s, and their lifetime of 2 outlasts the run, so an empty list
    // means that hits removed them.
    hero->transform.SetPosition({0, 2, 0});
    hero->AddComponent<BoxArea>()->size = {2, 1};
    auto* hero_log = hero->AddComponent<HitLog>();
    if (masked_out) effect->collision_mask = static_cast<int>(kAllLayers & ~LayerBit(3));
    scene.Begin("Test");

    testing::RunFrames(*engine, 30, 0.02f);  // 0.6 s at 5 per second: through y = 1.5 and beyond
    if (masked_out) {
      EXPECT_TRUE(hero_log->hits.empty());
      EXPECT_EQ(effect->particles().size(), 3u) << "a masked layer is flown through";
    } else {
      // Three particles give three entries on each side: every hit is told once to the object
      // struck and once to the emitter's object.
      EXPECT_EQ(hero_log->hits, (std::vector<std::string>{"Spikes", "Spikes", "Spikes"}));
      EXPECT_EQ(spike_log->hits, (std::vector<std::string>{"Hero", "Hero", "Hero"}));
      EXPECT_TRUE(effect->particles().empty());
    }
  }
}

}  // namespace
}  // namespace grapnel
