// WindowRunner: set-up, input replay and the replay's end and dump around the SDL front end's loop.
#include "app/window_runner.h"

#include <filesystem>
#include <iostream>
#include <limits>

#include "app/scripted_run.h"
#include "app/sim_runner.h"
#include "platform/audio/clip_cache.h"
#include "platform/engine.h"
#include "platform/store.h"

namespace grapnel {

int RunGameWindow(const CommandLine& cl, const WindowOptions& window_base, std::ostream& out, std::ostream& err,
                  const std::function<void(Engine&)>& after_run) {
  ScriptedRun run("grapnel");
  if (!run.ReadInputs(cl, err)) return 2;
  const bool replay = !cl.input_path.empty();
  // A replay keeps its progress where `grapnel sim` would, so both start from the same store.
  auto engine = replay ? MakeScriptedEngine(cl) : MakeGameEngine(cl);
  // Both copies keep their progress in a shared folder (the store writes only what each changed),
  // but the player should know that two are running.
  if (const Store& store = engine->store(); !store.path().empty() && store.shared_with_another_process()) {
    err << "grapnel: another copy of the game is already using the saved data in '"
        << std::filesystem::path(store.path()).parent_path().string()
        << "'; this one runs too, and both save their progress there\n";
  }
  if (!run.LoadFirstScene(*engine, cl.scene, err)) return 2;
  WindowOptions window = window_base;
  window.screenshot_path = cl.screenshot_path;
  window.screenshot_at = cl.screenshot_at;
  // A replay runs the frames of `grapnel sim` (its delta, frame k at k * dt) so an input file
  // replays identically, even when the game changes its target frame rate on the way.
  window.fixed_dt = replay ? cl.dt : 0;
  window.device_input = !replay;  // the hand on the mouse would make the window's run its own
  window.input_script_path = cl.input_path;
  window.cache_dir = DefaultCacheDir();

  // The replay's end, counted as `grapnel sim` counts it: whole frames, and only loads during the run.
  std::uint64_t frame_limit = std::numeric_limits<std::uint64_t>::max();
  if (cl.seconds >= 0) frame_limit = ScriptedFrames(cl.seconds, cl.dt);
  if (replay) run.WatchSceneLoads(*engine, cl.until_scene);
  int status = 0;
  std::uint64_t frame = 0;
  auto before_frame = [&](Engine&) {
    if (!run.script().empty()) run.script().ApplyDue(*engine, static_cast<double>(frame) * window.fixed_dt);
  };
  auto after_frame = [&](Engine&) {
    ++frame;
    if (!replay) return true;
    if (!run.FrameSucceeded(*engine, err)) {
      status = 2;
      return false;
    }
    return !run.reached_until_scene() && frame < frame_limit;
  };
  // `--seconds 0` runs no frame, as in `grapnel sim`: there is nothing to show.
  if (frame_limit > 0) {
    int window_status = RunWindowed(*engine, window, before_frame, after_frame);
    if (status == 0) status = window_status;
  }
  if (status == 0 && !run.PrintDump(*engine, out, err)) status = 2;
  if (after_run) after_run(*engine);
  return status;
}

int RunGameWindow(const CommandLine& cl, std::ostream& err, const std::function<void(Engine&)>& after_run) {
  return RunGameWindow(cl, WindowOptions{}, std::cout, err, after_run);
}

}  // namespace grapnel
