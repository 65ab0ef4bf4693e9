// First-load benchmarks: each shipped scene loaded headless up to the end of its first frame (as
// `grapnel sim` does it), and a window opened on a level up to its first frame drawn (software
// renderer, offscreen, dummy sound device). Each figure is reported beside its goal.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/sim_runner.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_game.h"

namespace {

using namespace grapnel;

constexpr double kHeadlessLoadGoalMs = 15;
constexpr double kFirstFrameGoalMs = 150;
constexpr float kStep = 1.0f / 60.0f;
constexpr const char* kWindowLevel = "C1Level1";

std::vector<std::string> SceneFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GRAPNEL_ASSET_DIR) + "/scenes"))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A fresh engine per load (its store in memory), so every iteration is a first load: the sound
// file read, the scene built, its start hooks and its first frame run.
void BM_LoadSceneHeadless(benchmark::State& state) {
  static const std::vector<std::string> scenes = SceneFiles();
  const std::string& scene = scenes.at(static_cast<std::size_t>(state.range(0)));
  std::size_t synthesised = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CommandLine cl;
    cl.scene = scene;
    auto engine = MakeScriptedEngine(cl);
    state.ResumeTiming();
    std::string error;
    if (!engine->LoadSceneNow(scene, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine->input.BeginFrame();
    engine->Frame(kStep);
    state.PauseTiming();
    synthesised = engine->audio().library().synthesized_count();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetLabel(scene);
  state.counters["goal_ms"] = kHeadlessLoadGoalMs;
  state.counters["clips_made"] = static_cast<double>(synthesised);
}
BENCHMARK(BM_LoadSceneHeadless)->DenseRange(0, static_cast<int>(SceneFiles().size()) - 1)->Unit(benchmark::kMillisecond);

// From nothing to a level's first frame on screen: engine and scene, SDL, the window, the
// renderer, the pictures file, the sound device, and the first frame run and drawn.
void BM_WindowFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  double total_ms = 0;
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    CommandLine cl;
    cl.scene = kWindowLevel;
    auto engine = MakeScriptedEngine(cl);
    std::string error;
    if (!engine->LoadSceneNow(kWindowLevel, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    double shown_ms = 0;
    WindowOptions options;
    options.fixed_dt = kStep;
    options.device_input = false;
    RunWindowed(*engine, options, {}, [&](Engine&) {
      shown_ms = MillisecondsSince(started);
      return false;
    });
    total_ms += shown_ms;
    state.SetIterationTime(shown_ms / 1000.0);
  }
  state.SetLabel(kWindowLevel);
  state.counters["goal_ms"] = kFirstFrameGoalMs;
}
BENCHMARK(BM_WindowFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
