// SimRunner: headless frame loop with scripted input and the end-of-run dump.
#include "app/sim_runner.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/dump.h"
#include "app/game_classes.h"
#include "app/input_script.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui/ui_system.h"

namespace grapnel {
namespace {
// Without --seconds the run ends this long after the input's last event (or after this long
// when there is no input), so a run never goes on forever.
constexpr double kDefaultTail = 1.0;
constexpr double kDefaultSeconds = 10.0;
// With --until-scene and no --seconds the run waits for that scene, up to this much game time.
constexpr double kUntilSceneSeconds = 600.0;
}  // namespace

namespace {
std::unique_ptr<Engine> MakeEngine(const CommandLine& cl, std::string store_path) {
  RegisterGameClasses(ClassRegistry::Global());
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  options.store_path = std::move(store_path);
  options.seed = cl.seed;
  return std::make_unique<Engine>(options);
}
}  // namespace

std::unique_ptr<Engine> MakeGameEngine(const CommandLine& cl) {
  return MakeEngine(cl, StoreFileIn(cl.data_dir.empty() ? DefaultDataDir() : cl.data_dir));
}

std::unique_ptr<Engine> MakeScriptedEngine(const CommandLine& cl) {
  return MakeEngine(cl, cl.data_dir.empty() ? std::string() : StoreFileIn(cl.data_dir));
}

std::uint64_t ScriptedFrames(double seconds, double dt) {
  // Counting frames keeps the times exact for any dt; the slack absorbs the division's rounding.
  return static_cast<std::uint64_t>(std::llround(std::floor(seconds / dt + 1e-9)));
}

int RunSim(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  InputScript script;
  std::string error;
  if (!cl.input_path.empty() && !InputScript::Load(cl.input_path, &script, &error)) {
    err << "grapnel sim: " << error << "\n";
    return 2;
  }
  std::vector<std::string> dump_names;
  if (!cl.dump.empty() && !ParseDumpList(cl.dump, &dump_names, &error)) {
    err << "grapnel sim: " << error << "\n";
    return 2;
  }
  // Without --data-dir the store lives in memory, so the same arguments give the same output
  // however often they are run.
  auto engine = MakeScriptedEngine(cl);
  engine->app.browser_enabled = false;  // a headless run opens nothing
  if (!engine->LoadSceneNow(cl.scene, &error)) {
    err << "grapnel sim: scene refused: " << error << "\n";
    return 2;
  }

  std::string refused;
  // Only loads during the run count, so a level that leads to itself can be run to its reload.
  bool reached = false;
  engine->on_scene_loaded = [&](const std::string& name, const std::string& problem) {
    if (!problem.empty()) refused = problem;
    else if (name == cl.until_scene) reached = true;
  };
  double seconds = cl.seconds >= 0           ? cl.seconds
                   : !cl.until_scene.empty() ? std::max(kUntilSceneSeconds, script.last_time() + kDefaultTail)
                   : script.empty()          ? kDefaultSeconds
                                             : script.last_time() + kDefaultTail;
  const std::uint64_t frames = ScriptedFrames(seconds, cl.dt);
  for (std::uint64_t k = 0; k < frames && !reached; ++k) {
    engine->input.BeginFrame();
    script.ApplyDue(*engine, static_cast<double>(k) * cl.dt);
    engine->Frame(static_cast<float>(cl.dt));
    for (const std::string& problem : engine->ui().TakeScriptProblems()) {
      err << "grapnel sim: " << problem << "\n";
      return 2;
    }
    if (!refused.empty()) {
      err << "grapnel sim: scene refused: " << refused << "\n";
      return 2;
    }
    if (engine->app.quit_requested()) break;
  }
  if (!dump_names.empty()) {
    std::string json;
    if (!DumpState(*engine, dump_names, &json, &error)) {
      err << "grapnel sim: " << error << "\n";
      return 2;
    }
    out << json << "\n";
  }
  return 0;
}

}  // namespace grapnel
