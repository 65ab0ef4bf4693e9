// Frame and load benchmarks outside physics: one steady frame of every shipped scene with the heap
// allocations it makes, a frame of 10 000 animated objects, and scene load time on the shipped
// scenes and on large made-up ones. Built as its own executable, since it counts every operator
// new of the binary.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/input_script.h"
#include "app/sim_runner.h"
#include "platform/audio/audio_system.h"
#include "platform/anim/animator.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_system.h"

// Every heap allocation made through operator new in this binary is counted. The replacements
// pair malloc with free themselves, which GCC cannot see when it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace grapnel {
namespace {

// The game's fixed frame step, as `grapnel sim` runs it.
constexpr double kStep = 1.0 / 60.0;
// Play after the opening's last event before measuring, so timers, intros and fades have settled.
constexpr double kSettleSeconds = 3.0;

// --- Shipped scenes ------------------------------------------------------------------------------

// The opening of a level's input: every event before the first one that plays the level (a tap,
// press or touch), i.e. the clicks and keys that close the info screen, the intro and the opening
// line. Comments and blank lines are dropped; an absent file gives an empty script.
std::string OpeningOf(const std::string& path) {
  std::ifstream in(path);
  std::string line, opening;
  while (std::getline(in, line)) {
    std::string code = line.substr(0, line.find('#'));
    std::istringstream words(code);
    std::string time, event;
    if (!(words >> time >> event)) continue;
    if (event != "click" && event != "key" && event != "key-down" && event != "key-up") break;
    opening += code + "\n";
  }
  return opening;
}

// What the level solutions start with, for a level without a solution of its own.
constexpr const char* kLevelOpening =
    "1.4 click LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/Regular/Friend0\n"
    "1.6 click LevelManager/Canvas/InfoScreen/Panel/Play\n"
    "3.0 click LevelManager/Canvas/SkipButton\n";
constexpr const char* kInfoScreen = "LevelManager/Canvas/InfoScreen";

std::string OpeningFor(const std::string& scene, Engine& engine) {
  for (const std::string& folder : {std::string(GRAPNEL_SOLUTION_DIR), std::string(GRAPNEL_ASSET_DIR) + "/scenes"}) {
    std::string path = folder + "/" + scene + ".input";
    if (std::filesystem::exists(path)) return OpeningOf(path);
  }
  return engine.scene().FindIncludingInactive(kInfoScreen) ? kLevelOpening : "";
}

// Every scene file in assets/scenes, sorted.
std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GRAPNEL_ASSET_DIR) + "/scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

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
  if (!InputScript::Parse(OpeningFor(scene, *engine), scene + ".input", &script, &error)) {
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
    std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
    RunFrame(*engine);
    std::uint64_t made = g_allocations.load(std::memory_order_relaxed) - before;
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
  std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) RunFrame(*engine);
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before) / static_cast<double>(state.iterations());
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
  for (const std::string& scene : ShippedScenes()) {
    benchmark::RegisterBenchmark(("BM_SteadyFrame/" + scene).c_str(), BM_SteadyFrame, scene)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_LoadShippedScene/" + scene).c_str(), BM_LoadShippedScene, scene)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
}  // namespace grapnel
