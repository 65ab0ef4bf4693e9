// Dropper memory over a long run: a TrapDropper with Wait 0 drops a TrapRock every frame, over a
// floor and over an open pit (its rocks fall out of the level). Each rock crumbles 4 s after its
// drop, so the live objects and the heap in use must level off: the benchmark reports both after
// a warm-up and after the whole run, and the growth between them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/sim_runner.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"

namespace grapnel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// Past a rock's 4 s life: from here on a rock crumbles for every rock dropped.
constexpr int kWarmUpFrames = 60 * 6;
constexpr int kRunFrames = 10000;

// Two droppers: one over a floor the rocks land on, one over nothing.
constexpr const char* kDropperScene = R"({"objects": [
  {"template": "TrapDropper", "name": "OverFloor", "position": [0, 4],
   "components": [{"class": "Traps", "Wait": 0}]},
  {"name": "Floor", "position": [0, -2], "components": [{"class": "BoxArea", "size": [6, 1]}]},
  {"template": "TrapDropper", "name": "OverPit", "position": [20, 4],
   "components": [{"class": "Traps", "Wait": 0}]}
]})";

std::size_t HeapInUse() { return mallinfo2().uordblks; }

std::size_t LiveObjects(const Scene& scene) {
  std::size_t n = 0;
  for (const auto& o : scene.objects()) n += !o->destroyed() && !o->dormant();
  return n;
}

void RunFrames(Engine& engine, int frames) {
  for (int i = 0; i < frames; ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrame);
  }
}

/// 10 000 frames of two Wait-0 droppers: live objects, scene objects (destroyed ones not yet
/// removed included) and heap bytes in use after the warm-up and at the end.
void BM_DropperWaitZeroLongRun(benchmark::State& state) {
  for (auto _ : state) {
    CommandLine cl;
    auto engine = MakeScriptedEngine(cl);
    std::string error;
    if (!engine->loader().LoadSceneText("DropperBench", kDropperScene, "dropper bench", &error)) {
      std::fprintf(stderr, "dropper bench: %s\n", error.c_str());
      std::exit(2);
    }
    RunFrames(*engine, kWarmUpFrames);
    const std::size_t live_warm = LiveObjects(engine->scene());
    const std::size_t heap_warm = HeapInUse();
    RunFrames(*engine, kRunFrames - kWarmUpFrames);
    const std::size_t live_end = LiveObjects(engine->scene());
    const std::size_t heap_end = HeapInUse();
    state.counters["live_after_warmup"] = static_cast<double>(live_warm);
    state.counters["live_after_10000"] = static_cast<double>(live_end);
    state.counters["scene_objects_after_10000"] = static_cast<double>(engine->scene().objects().size());
    state.counters["heap_kb_after_warmup"] = static_cast<double>(heap_warm) / 1024.0;
    state.counters["heap_kb_after_10000"] = static_cast<double>(heap_end) / 1024.0;
    state.counters["heap_growth_kb"] = (static_cast<double>(heap_end) - static_cast<double>(heap_warm)) / 1024.0;
  }
}
BENCHMARK(BM_DropperWaitZeroLongRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace grapnel
