// SimRunner: headless frame loop with scripted input and the end-of-run dump.
#include "app/sim_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "app/game_classes.h"
#include "app/scripted_run.h"
#include "app/scripted_run_monkey.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace grapnel {
namespace {
// Without --seconds the run ends this long after the input's last event (or after this long
// when there is no input), so a run never goes on forever; the monkey's play after the input
// lasts as long as a run without input.
constexpr double kDefaultTail = 1.0;
constexpr double kDefaultSeconds = 10.0;
// With --until-scene and no --seconds the run waits for that scene, up to this much game time.
constexpr double kUntilSceneSeconds = 600.0;
// Frames a rounding error short of whole still count, so 1 s at 1/60 s is 60 frames, not 59.
constexpr double kFrameCountSlack = 1e-9;

// The version file's address from outside the scene: the command line first, then the
// environment (for tests and for anyone who hosts the file).
constexpr const char* kVersionUrlVariable = "GRAPNEL_VERSION_URL";

std::string VersionAddress(const CommandLine& cl) {
  if (!cl.version_url.empty()) return cl.version_url;
  const char* from_environment = std::getenv(kVersionUrlVariable);
  return from_environment ? from_environment : "";
}

std::unique_ptr<Engine> MakeEngine(const CommandLine& cl, std::string store_path) {
  RegisterGameClasses(ClassRegistry::Global());
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  options.store_path = std::move(store_path);
  options.seed = cl.seed;
  auto engine = std::make_unique<Engine>(options);
  engine->app.version_url = VersionAddress(cl);
  return engine;
}
}  // namespace

std::unique_ptr<Engine> MakeGameEngine(const CommandLine& cl) {
  return MakeEngine(cl, StoreFileIn(cl.data_dir.empty() ? DefaultDataDir() : cl.data_dir));
}

std::unique_ptr<Engine> MakeScriptedEngine(const CommandLine& cl) {
  return MakeEngine(cl, cl.data_dir.empty() ? std::string() : StoreFileIn(cl.data_dir));
}

std::uint64_t ScriptedFrames(double seconds, double dt) {
  // Counting frames keeps the times exact for any dt.
  return static_cast<std::uint64_t>(std::llround(std::floor(seconds / dt + kFrameCountSlack)));
}

int RunSim(const CommandLine& cl, std::ostream& out, std::ostream& err) {
  ScriptedRun run("grapnel sim");
  if (!run.ReadInputs(cl, err)) return 2;
  const InputScript& script = run.script();
  // Without --data-dir the store lives in memory, so the same arguments give the same output
  // however often they are run.
  auto engine = MakeScriptedEngine(cl);
  engine->app.browser_enabled = false;  // a headless run opens nothing
  if (!run.LoadFirstScene(*engine, cl.scene, err)) return 2;
  // Only loads during the run count, so a level that leads to itself can be run to its reload.
  run.WatchSceneLoads(*engine, cl.until_scene);
  const double tail = cl.monkey ? kDefaultSeconds : kDefaultTail;
  double seconds = cl.seconds >= 0           ? cl.seconds
                   : !cl.until_scene.empty() ? std::max(kUntilSceneSeconds, script.last_time() + tail)
                   : script.empty()          ? kDefaultSeconds
                                             : script.last_time() + tail;
  // The monkey takes over after the script's last event, so a script can bring a level into play
  // first and its clicks never meet a screen the monkey changed.
  std::optional<Monkey> monkey;
  if (cl.monkey) monkey.emplace(cl.seed, cl.monkey_rate, script.last_time());
  const std::uint64_t frames = ScriptedFrames(seconds, cl.dt);
  for (std::uint64_t k = 0; k < frames && !run.reached_until_scene(); ++k) {
    const double frame_time = static_cast<double>(k) * cl.dt;
    engine->input.BeginFrame();
    run.script().ApplyDue(*engine, frame_time);
    if (monkey) monkey->ApplyDue(*engine, frame_time);
    engine->Frame(static_cast<float>(cl.dt));
    if (!run.FrameSucceeded(*engine, err)) return 2;
    if (engine->app.quit_requested()) break;
  }
  return run.PrintDump(*engine, out, err) ? 0 : 2;
}

}  // namespace grapnel
