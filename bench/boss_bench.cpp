// Boss arena benchmarks: one frame of the chapter 2 boss fight with its heap allocations, beside a
// bare Box2D step of the arena's shapes, and the fight's headless speed as a multiple of real time.
// The arena is tests/bosses/boss_arena.json; GRAPNEL_BOSS_SCENE names another scene (a name in
// assets/scenes, such as the chapter's real boss level, or a file path). Built as its own
// executable, since it counts every operator new of the binary.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bench/allocation_counter.h"
#include "app/sim_runner.h"
#include "bosses/chapter3_boss_man.h"
#include "game/opening_boss.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "player/player.h"

namespace grapnel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Fight time before measuring: the first waves are out and reused buffers have grown.
constexpr int kWarmUpFrames = 60 * 12;
/// The pooled run: 1 s into the fight, then 12 s of it (two waves of two minions).
constexpr int kPoolWarmUpFrames = 60;
constexpr int kPooledFrames = 60 * 12;
/// Headless speed is measured over this much game time of the running fight.
constexpr int kSpeedFrames = 60 * 60;
/// The goals: the fight headless at 200 times real time or more, no allocation in a steady frame.
constexpr double kRealTimeGoal = 200;

std::string ArenaScene() {
  if (const char* scene = std::getenv("GRAPNEL_BOSS_SCENE")) return scene;
  return std::string(GRAPNEL_SOURCE_DIR) + "/tests/bosses/boss_arena.json";
}

/// The arena loaded and its fight started as the end of the opening line starts it.
std::unique_ptr<Engine> FightingArena() {
  CommandLine cl;
  auto engine = MakeScriptedEngine(cl);
  engine->app.browser_enabled = false;
  const std::string scene = ArenaScene();
  const bool is_file = scene.find('/') != std::string::npos || scene.ends_with(".json");
  std::string error;
  if (!(is_file ? engine->loader().LoadSceneFile(scene, &error) : engine->loader().LoadScene(scene, &error))) {
    std::fprintf(stderr, "boss bench: %s\n", error.c_str());
    std::exit(2);
  }
  if (Player* hero = engine->scene().FindFirst<Player>()) hero->CallEndDialougeViaButton();
  if (OpeningBoss* boss = engine->scene().FindFirst<OpeningBoss>()) boss->doCycle();
  // The chapter 3 boss starts when the hero crosses into the arena; here at once.
  if (Chapter3BossMan* boss = engine->scene().FindFirst<Chapter3BossMan>()) boss->StartTheGame();
  // The bosses would catch the idle hero again and again, and his deaths, restarts and game over
  // would be measured instead of the fight; he cannot be hurt, so the fight runs the whole measure.
  if (Player* hero = engine->scene().FindFirst<Player>()) hero->Immoral = true;
  return engine;
}

void RunFrame(Engine& engine) {
  engine.input.BeginFrame();
  engine.Frame(kFrame);
}

/// One frame of the running fight: the boss's patrol and waves, the minions, physics, the hero.
/// The long run outlasts the minion pool (the arena's minions never die), so its waves clone.
void BM_BossArenaFrame(benchmark::State& state) {
  auto engine = FightingArena();
  for (int i = 0; i < state.range(0); ++i) RunFrame(*engine);
  std::uint64_t frames = 0, frames_allocating = 0;
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    const std::uint64_t at = bench::AllocationCount();
    RunFrame(*engine);
    ++frames;
    frames_allocating += bench::AllocationCount() != at;
  }
  const double allocations = static_cast<double>(bench::AllocationCount() - before);
  state.counters["allocs_per_frame"] = allocations / static_cast<double>(frames);
  state.counters["frames_allocating_pct"] = 100.0 * static_cast<double>(frames_allocating) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(engine->scene().objects().size());
}
BENCHMARK(BM_BossArenaFrame)->Unit(benchmark::kMicrosecond)->Arg(kWarmUpFrames);
/// The first 12 s of waves after 1 s of fight, all taken from the pool made at level start.
BENCHMARK(BM_BossArenaFrame)->Unit(benchmark::kMicrosecond)->Arg(kPoolWarmUpFrames)->Iterations(kPooledFrames);

/// The arena's shapes after the warm-up (walls, boss, minions, hero, hook) in a bare Box2D world,
/// stepped as often as a frame steps on average (a 0.02 s step every 1/60 s frame). Moving
/// bodies are given their velocity; nothing detects triggers.
void BM_BareBox2DStepOfTheArena(benchmark::State& state) {
  auto engine = FightingArena();
  for (int i = 0; i < kWarmUpFrames; ++i) RunFrame(*engine);
  b2World world(b2Vec2(0, PhysicsWorld::kDefaultGravityY));
  int shapes = 0;
  for (Area* area : engine->scene().FindAll<Area>()) {
    b2BodyDef def;
    const Body* body = area->body();
    def.type = !body ? b2_staticBody : body->body_type() == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
    const Vec3 at = area->transform().position();
    def.position.Set(at.x + area->offset.x, at.y + area->offset.y);
    def.gravityScale = 0;
    b2Body* made = world.CreateBody(&def);
    const AreaShape shape = area->shape();
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    if (shape.kind == AreaShape::Kind::Circle) {
      circle.m_radius = shape.radius;
      fixture.shape = &circle;
    } else {
      box.SetAsBox(shape.size.x * 0.5f, shape.size.y * 0.5f);
      fixture.shape = &box;
    }
    fixture.isSensor = area->is_trigger;
    fixture.density = 1;
    made->CreateFixture(&fixture);
    if (def.type != b2_staticBody) made->SetLinearVelocity(b2Vec2(0.5f, 0.25f));
    ++shapes;
  }
  // Steps per frame: 60 frames a second, 50 steps a second.
  double owed = 0;
  for (auto _ : state) {
    for (owed += kFrame; owed >= PhysicsWorld::kFixedStep; owed -= PhysicsWorld::kFixedStep)
      world.Step(PhysicsWorld::kFixedStep, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
  }
  state.counters["shapes"] = shapes;
}
BENCHMARK(BM_BareBox2DStepOfTheArena)->Unit(benchmark::kMicrosecond);

/// A minute of the fight as fast as it runs: game seconds per real second.
void BM_BossArenaHeadlessSpeed(benchmark::State& state) {
  double factor = 0;
  for (auto _ : state) {
    auto engine = FightingArena();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSpeedFrames; ++i) RunFrame(*engine);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    factor = kSpeedFrames * static_cast<double>(kFrame) / wall.count();
  }
  state.counters["times_real_time"] = factor;
  state.counters["goal"] = kRealTimeGoal;
}
BENCHMARK(BM_BossArenaHeadlessSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace grapnel
