// Frame and load benchmarks outside physics: one steady frame of every shipped scene with the heap
// allocations it makes, a frame of 10 000 animated objects, and scene load time on the shipped
// scenes and on large made-up ones. Built as its own executable, since it counts every operator
// new of the binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bench/allocation_counter.h"
#include "bench/shipped_scenes.h"
#include "app/input_script.h"
#include "app/sim_runner.h"
#include "platform/audio/audio_system.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_system.h"

namespace grapnel {
namespace {

// The game's fixed frame step, as `grapnel sim` runs it.
constexpr double kStep = 1.0 / 60.0;
// Play after the opening's last event before measuring, so timers, intros and fades have settled.
constexpr double kSettleSeconds = 3.0;

// --- Shipped scenes ------------------------------------------------------------------------------

std::unique_ptr<Engine> GameEngine() {
  CommandLine cl;
  auto engine = MakeScriptedEngine(cl);
  engine->app.browser_enabled = false;
  return engine;
}

void RunFrame(Engine& engine) {
  engine.input.BeginFrame();
  engine.Frame(static_cast<float>(kStep));
}

// One steady frame of a shipped scene, headless as `grapnel sim` runs it: the scene is loaded, its
// opening played and settled, then every measured iteration is one more frame of play without
// input. Counters: heap allocations per frame (0 is the goal), frames that allocated at all, and
// game speed as a multiple of real time at 60 frames a second.
void BM_SteadyFrame(benchmark::State& state, const std::string& scene) {
  auto engine = GameEngine();
  std::string error;
  if (!engine->LoadSceneNow(scene, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  InputScript script;
  if (!InputScript::Parse(bench::OpeningFor(scene, *engine), scene + ".input", &script, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto settle = static_cast<int>(std::lround((script.last_time() + kSettleSeconds) / kStep));
  for (int k = 0; k < settle; ++k) {
    engine->input.BeginFrame();
    script.ApplyDue(*engine, k * kStep);
    engine->Frame(static_cast<float>(kStep));
    engine->ui().TakeScriptProblems();
  }
  std::uint64_t frames = 0, allocating_frames = 0, allocations = 0;
  for (auto _ : state) {
    std::uint64_t before = bench::AllocationCount();
    RunFrame(*engine);
    std::uint64_t made = bench::AllocationCount() - before;
    allocations += made;
    allocating_frames += made > 0;
    ++frames;
  }
  state.SetLabel(engine->scene().name());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(std::max<std::uint64_t>(frames, 1));
  state.counters["allocating_frames"] = static_cast<double>(allocating_frames);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(frames) * kStep, benchmark::Counter::kIsRate);
}

// --- Made-up scenes ------------------------------------------------------------------------------

/// A controller with one looping clip that moves the object up and down and turns it.
constexpr const char* kBobController =
    R"({"clips": {"Bob": {"length": 1, "loop": true, "curves": [)"
    R"({"property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]},)"
    R"({"property": "rotation.z", "keys": [[0, 0], [1, 90]]}]}},)"
    R"("states": [{"name": "Bob", "clip": "Bob"}], "start": "Bob"})";

/// Scene text of `count` root objects in a grid. `animated` gives each an Animator playing
/// kBobController; otherwise each draws a sprite and every tenth has a box area too.
std::string MadeUpScene(int count, bool animated) {
  std::string text = R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"class": "Camera"}]})";
  for (int i = 0; i < count; ++i) {
    text += ",\n{\"name\": \"Thing" + std::to_string(i) + "\", \"position\": [" + std::to_string(i % 200) + ", " +
            std::to_string(i / 200) + "], \"components\": [";
    if (animated) {
      text += std::string(R"({"class": "Animator", "controller": )") + kBobController + "}";
    } else {
      text += R"({"class": "SpriteRenderer", "picture": "coin"})";
      if (i % 10 == 0) text += R"(, {"class": "BoxArea", "size": [0.5, 0.5]})";
    }
    text += "]}";
  }
  return text + "]}";
}

bool LoadMadeUp(Engine& engine, const std::string& text, std::string* error) {
  return engine.loader().LoadSceneText("MadeUp", text, "scenes/MadeUp.json", error);
}

// One frame of 10 000 objects each animated by its own Animator, in a scene without UI.
void BM_AnimatedObjectsFrame(benchmark::State& state) {
  auto engine = GameEngine();
  std::string error;
  if (!LoadMadeUp(*engine, MadeUpScene(static_cast<int>(state.range(0)), true), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int k = 0; k < 10; ++k) RunFrame(*engine);
  std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) RunFrame(*engine);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatedObjectsFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Loading a shipped scene as the game does at a scene change: over the scene before it (here a
// copy of itself) in an engine that has made its sound library already, since synthesis runs once
// per run on the first sound and is not the load itself. Objects kept across loads (the music
// keeper) are removed between loads, outside the measure, so they do not pile up.
void BM_LoadShippedScene(benchmark::State& state, const std::string& scene) {
  auto engine = GameEngine();
  engine->audio().library();
  std::string error;
  std::size_t objects = 0;
  for (auto _ : state) {
    if (!engine->LoadSceneNow(scene, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.PauseTiming();
    Scene& live = engine->scene();
    objects = live.objects().size();
    for (const auto& o : live.objects())
      if (!o->transform.parent() && live.IsKept(*o)) live.Destroy(o.get());
    RunFrame(*engine);
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(objects) + " objects");
}

// Loading a made-up scene of N objects (sprites and areas, or animated): load time must grow
// linearly with N. The scene text is made once, outside the measure.
void BM_LoadMadeUpScene(benchmark::State& state) {
  auto engine = GameEngine();
  std::string text = MadeUpScene(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::string error;
  for (auto _ : state)
    if (!LoadMadeUp(*engine, text, &error)) state.SkipWithError(error.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadMadeUpScene)
    ->ArgNames({"objects", "animated"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({40000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

// The shipped-scene benchmarks, one per scene file, registered at start-up so a new scene is
// measured without a change here.
const bool kRegistered = [] {
  for (const std::string& scene : bench::ShippedScenes()) {
    benchmark::RegisterBenchmark(("BM_SteadyFrame/" + scene).c_str(), BM_SteadyFrame, scene)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_LoadShippedScene/" + scene).c_str(), BM_LoadShippedScene, scene)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace grapnel
