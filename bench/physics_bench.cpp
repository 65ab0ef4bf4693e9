// Physics benchmarks: transform-moved trigger areas stepped through the world and the engine, beside
// a bare Box2D step of the same shapes and a yardstick that finds the same pairs with Box2D's own
// contact manager, with heap allocations per step in steady state.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/allocation_counter.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace grapnel {
namespace {

/// Areas are scattered over a square whose side grows with the square root of their count, so
/// every count has the same density: this side for 500 areas, small enough that many overlap.
constexpr float kFieldSizeFor500 = 30;
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 2.0f;
/// Each moving area circles its home point at this radius and angular speed (radians per step).
constexpr float kOrbitRadius = 0.5f;
constexpr float kOrbitSpeed = 0.05f;
/// Steps run before measuring, so reused buffers have grown to their steady size.
constexpr int kWarmUpSteps = 50;

/// One area's place and shape, from a fixed-seed generator so every run is the same.
struct Placement {
  float x, y, size, phase;
  bool circle;
  bool moves;
};

/// `count` areas; every area whose index is a multiple of 100 / `moving_percent` moves.
std::vector<Placement> Scatter(int count, int moving_percent) {
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  float field = kFieldSizeFor500 * std::sqrt(static_cast<float>(count) / 500.0f);
  int stride = moving_percent > 0 ? 100 / moving_percent : 0;
  std::vector<Placement> out;
  for (int i = 0; i < count; ++i) {
    Placement p;
    p.x = next() * field;
    p.y = next() * field;
    p.size = kMinSize + next() * (kMaxSize - kMinSize);
    p.phase = next() * (360 * kDegToRad);  // a full turn
    p.circle = i % 2 == 0;
    p.moves = stride > 0 && i % stride == 0;
    out.push_back(p);
  }
  return out;
}

Vec2 OrbitPoint(const Placement& p, int step) {
  float a = p.phase + kOrbitSpeed * static_cast<float>(step);
  return {p.x + kOrbitRadius * std::cos(a), p.y + kOrbitRadius * std::sin(a)};
}

/// Counts the stay hooks, so the work of delivering them is part of the measure.
class StayCounter : public Component {
  GRAPNEL_COMPONENT(StayCounter)
 public:
  static inline std::uint64_t stays = 0;
  void OnTriggerStay(Area&) override { ++stays; }
};
void StayCounter::Describe(ClassBuilder<StayCounter>&) {}

struct TriggerScene {
  std::unique_ptr<Engine> engine;
  std::vector<Placement> placements;
  std::vector<SceneObject*> objects;
  int step = 0;

  TriggerScene(int count, int moving_percent) : placements(Scatter(count, moving_percent)) {
    EngineOptions options;
    options.asset_dir = GRAPNEL_ASSET_DIR;
    engine = std::make_unique<Engine>(options);
    Scene& scene = engine->scene();
    for (const Placement& p : placements) {
      SceneObject* o = scene.CreateObject("Mover");
      o->transform.SetPosition(OrbitPoint(p, 0));
      if (p.circle) {
        auto* c = o->AddComponent<CircleArea>();
        c->radius = p.size * 0.5f;
        c->is_trigger = true;
      } else {
        auto* b = o->AddComponent<BoxArea>();
        b->size = {p.size, p.size};
        b->is_trigger = true;
      }
      o->AddComponent<StayCounter>();
      objects.push_back(o);
    }
    scene.Begin("Bench");
  }

  void MoveSome() {
    ++step;
    for (std::size_t i = 0; i < objects.size(); ++i)
      if (placements[i].moves) objects[i]->transform.SetPosition(OrbitPoint(placements[i], step));
  }
};

/// Allocations and contacts per iteration, over the timed loop only.
struct Counting {
  std::uint64_t allocations = bench::AllocationCount();
  std::uint64_t stays = StayCounter::stays;
  void Report(benchmark::State& state, std::uint64_t touching = 0) const {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - allocations), benchmark::Counter::kAvgIterations);
    if (touching == 0) touching = StayCounter::stays - stays;
    state.counters["stays_per_iter"] = benchmark::Counter(static_cast<double>(touching), benchmark::Counter::kAvgIterations);
  }
};

/// Arguments of the stepping benchmarks: area count and percentage of them that move.
void StepCases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"areas", "moving%"});
  b->Args({500, 100})->Args({500, 10})->Args({1000, 0})->Args({10000, 0})->Args({1000, 100})->Args({10000, 100});
  b->Unit(benchmark::kMicrosecond);
}

/// One fixed step through the world: move the moving areas, sync, step, triggers.
void BM_PhysicsWorldStep(benchmark::State& state) {
  TriggerScene s(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  PhysicsWorld& world = s.engine->scene().physics();
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.MoveSome();
    world.Advance(PhysicsWorld::kFixedStep);
  }
  Counting counting;
  for (auto _ : state) {
    s.MoveSome();
    world.Advance(PhysicsWorld::kFixedStep);
  }
  counting.Report(state);
}
BENCHMARK(BM_PhysicsWorldStep)->Apply(StepCases);

/// A whole engine frame of 1/60 s with 500 moving areas: five physics steps every six frames.
void BM_EngineFrameWithTriggers(benchmark::State& state) {
  TriggerScene s(500, 100);
  constexpr float kFrame = 1.0f / 60.0f;
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.MoveSome();
    s.engine->Frame(kFrame);
  }
  Counting counting;
  for (auto _ : state) {
    s.MoveSome();
    s.engine->input.BeginFrame();
    s.engine->Frame(kFrame);
  }
  counting.Report(state);
}
BENCHMARK(BM_EngineFrameWithTriggers)->Unit(benchmark::kMicrosecond);

/// The placements as one-fixture Box2D bodies of the given type, sensors or not.
std::vector<b2Body*> MakeBodies(b2World& world, const std::vector<Placement>& placements, b2BodyType type) {
  std::vector<b2Body*> bodies;
  for (const Placement& p : placements) {
    b2BodyDef def;
    def.type = type;
    def.gravityScale = 0;
    Vec2 at = OrbitPoint(p, 0);
    def.position.Set(at.x, at.y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (p.circle) {
      circle.m_radius = p.size * 0.5f;
      fixture.shape = &circle;
    } else {
      box.SetAsBox(p.size * 0.5f, p.size * 0.5f);
      fixture.shape = &box;
    }
    fixture.isSensor = true;
    fixture.density = 0;
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }
  return bodies;
}

/// Moves the moving placements' bodies with SetTransform, as the world does for transform moves.
void MoveBodies(const std::vector<Placement>& placements, const std::vector<b2Body*>& bodies, int step) {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    if (!placements[i].moves) continue;
    Vec2 at = OrbitPoint(placements[i], step);
    bodies[i]->SetTransform(b2Vec2(at.x, at.y), 0);
  }
}

/// The same shapes as static sensors in a bare Box2D world, moved with SetTransform and stepped,
/// with no trigger detection at all: what Box2D alone spends on keeping them in its world (the
/// world keeps triggers out of Box2D's world, on its own broad-phase).
void BM_BareBox2DStep(benchmark::State& state) {
  std::vector<Placement> placements = Scatter(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  b2World world(b2Vec2(0, PhysicsWorld::kDefaultGravityY));
  world.SetAllowSleeping(false);
  std::vector<b2Body*> bodies = MakeBodies(world, placements, b2_staticBody);
  int step = 0;
  auto run = [&] {
    MoveBodies(placements, bodies, ++step);
    world.Step(PhysicsWorld::kFixedStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) run();
  Counting counting;
  for (auto _ : state) run();
  counting.Report(state);
}
BENCHMARK(BM_BareBox2DStep)->Apply(StepCases);

/// The yardstick: the same overlap work done by Box2D's own contact manager. The areas are
/// sensors on dynamic bodies (so Box2D makes sensor contacts between them), moved with
/// SetTransform and stepped; the touching contacts are then walked once, as stays would be.
void BM_Box2DContactManagerStep(benchmark::State& state) {
  std::vector<Placement> placements = Scatter(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  b2World world(b2Vec2(0, PhysicsWorld::kDefaultGravityY));
  world.SetAllowSleeping(false);
  std::vector<b2Body*> bodies = MakeBodies(world, placements, b2_dynamicBody);
  int step = 0;
  std::uint64_t touching = 0;
  auto run = [&] {
    MoveBodies(placements, bodies, ++step);
    world.Step(PhysicsWorld::kFixedStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
      if (c->IsTouching()) touching += 2;  // one stay to each side
  };
  for (int i = 0; i < kWarmUpSteps; ++i) run();
  touching = 0;
  Counting counting;
  for (auto _ : state) run();
  counting.Report(state, touching);
}
BENCHMARK(BM_Box2DContactManagerStep)->Apply(StepCases);

}  // namespace
}  // namespace grapnel
