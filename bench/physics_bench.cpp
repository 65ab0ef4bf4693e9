// Physics benchmarks: 500 transform-moved trigger areas stepped through the world and the engine,
// beside a bare Box2D step of the same shapes, with heap allocations per step in steady state.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

// Every heap allocation made through operator new in this binary is counted.
namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace grapnel {
namespace {

constexpr int kAreaCount = 500;
/// Side of the square the areas are scattered over; small enough that many overlap.
constexpr float kFieldSize = 30;
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 2.0f;
/// Each area circles its home point at this radius and angular speed (radians per step).
constexpr float kOrbitRadius = 0.5f;
constexpr float kOrbitSpeed = 0.05f;
/// Steps run before measuring, so reused buffers have grown to their steady size.
constexpr int kWarmUpSteps = 50;

/// One area's place and shape, from a fixed-seed generator so every run is the same.
struct Placement {
  float x, y, size, phase;
  bool circle;
};

std::vector<Placement> Scatter() {
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  std::vector<Placement> out;
  for (int i = 0; i < kAreaCount; ++i) {
    Placement p;
    p.x = next() * kFieldSize;
    p.y = next() * kFieldSize;
    p.size = kMinSize + next() * (kMaxSize - kMinSize);
    p.phase = next() * (360 * kDegToRad);  // a full turn
    p.circle = i % 2 == 0;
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
  std::vector<Placement> placements = Scatter();
  std::vector<SceneObject*> objects;
  int step = 0;

  TriggerScene() {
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

  void MoveAll() {
    ++step;
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->transform.SetPosition(OrbitPoint(placements[i], step));
  }
};

/// Allocations and contacts per iteration, over the timed loop only.
struct Counting {
  std::uint64_t allocations = g_allocations.load();
  std::uint64_t stays = StayCounter::stays;
  void Report(benchmark::State& state) const {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - allocations), benchmark::Counter::kAvgIterations);
    state.counters["stays_per_iter"] =
        benchmark::Counter(static_cast<double>(StayCounter::stays - stays), benchmark::Counter::kAvgIterations);
  }
};

/// One fixed step through the world: move every area, sync, step, triggers.
void BM_PhysicsWorldStep(benchmark::State& state) {
  TriggerScene s;
  PhysicsWorld& world = s.engine->scene().physics();
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.MoveAll();
    world.Advance(PhysicsWorld::kFixedStep);
  }
  Counting counting;
  for (auto _ : state) {
    s.MoveAll();
    world.Advance(PhysicsWorld::kFixedStep);
  }
  counting.Report(state);
}
BENCHMARK(BM_PhysicsWorldStep)->Unit(benchmark::kMicrosecond);

/// A whole engine frame of 1/60 s: five physics steps every six frames.
void BM_EngineFrameWithTriggers(benchmark::State& state) {
  TriggerScene s;
  constexpr float kFrame = 1.0f / 60.0f;
  for (int i = 0; i < kWarmUpSteps; ++i) {
    s.MoveAll();
    s.engine->Frame(kFrame);
  }
  Counting counting;
  for (auto _ : state) {
    s.MoveAll();
    s.engine->input.BeginFrame();
    s.engine->Frame(kFrame);
  }
  counting.Report(state);
}
BENCHMARK(BM_EngineFrameWithTriggers)->Unit(benchmark::kMicrosecond);

/// The same shapes as static sensors in a bare Box2D world, moved with SetTransform and stepped;
/// no trigger detection at all, so this is the floor the world's step is measured against.
void BM_BareBox2DStep(benchmark::State& state) {
  std::vector<Placement> placements = Scatter();
  b2World world(b2Vec2(0, PhysicsWorld::kDefaultGravityY));
  world.SetAllowSleeping(false);
  std::vector<b2Body*> bodies;
  for (const Placement& p : placements) {
    b2BodyDef def;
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
  int step = 0;
  auto run = [&] {
    ++step;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      Vec2 at = OrbitPoint(placements[i], step);
      bodies[i]->SetTransform(b2Vec2(at.x, at.y), 0);
    }
    world.Step(PhysicsWorld::kFixedStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  };
  for (int i = 0; i < kWarmUpSteps; ++i) run();
  Counting counting;
  for (auto _ : state) run();
  counting.Report(state);
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grapnel
