// WindowRunner: set-up, input replay and the replay's end and dump around the SDL front end's loop.
#include "app/window_runner.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "app/dump.h"
#include "app/input_script.h"
#include "app/sim_runner.h"
#include "platform/engine.h"
#include "platform/ui/ui_system.h"

namespace grapnel {
int RunGameWindow(const CommandLine& cl, const WindowOptions& window_base, std::ostream& out, std::ostream& err,
                  const std::function<void(Engine&)>& after_run) {
  InputScript script;
  std::string error;
  const bool replay = !cl.input_path.empty();
  if (replay && !InputScript::Load(cl.input_path, &script, &error)) {
    err << "grapnel: " << error << "\n";
    return 2;
  }
  std::vector<std::string> dump_names;
  if (!cl.dump.empty() && !ParseDumpList(cl.dump, &dump_names, &error)) {
    err << "grapnel: " << error << "\n";
    return 2;
  }
  // A replay keeps its progress where `grapnel sim` would, so both start from the same store.
  auto engine = replay ? MakeScriptedEngine(cl) : MakeGameEngine(cl);
  if (!engine->LoadSceneNow(cl.scene, &error)) {
    err << "grapnel: scene refused: " << error << "\n";
    return 2;
  }
  WindowOptions window = window_base;
  window.screenshot_path = cl.screenshot_path;
  window.screenshot_at = cl.screenshot_at;
  // A replay runs the frames of `grapnel sim` (its delta, frame k at k * dt) so an input file
  // replays identically, even when the game changes its target frame rate on the way.
  window.fixed_dt = replay ? cl.dt : 0;
  window.device_input = !replay;  // the hand on the mouse would make the window's run its own
  window.input_script_path = cl.input_path;

  // The replay's end, counted as `grapnel sim` counts it: whole frames, and only loads during the run.
  std::uint64_t frame_limit = std::numeric_limits<std::uint64_t>::max();
  if (cl.seconds >= 0) frame_limit = ScriptedFrames(cl.seconds, cl.dt);
  std::string refused;
  bool reached = false;
  if (replay) {
    engine->on_scene_loaded = [&](const std::string& name, const std::string& problem) {
      if (!problem.empty()) refused = problem;
      else if (name == cl.until_scene) reached = true;
    };
  }
  int status = 0;
  std::uint64_t frame = 0;
  auto before_frame = [&](Engine&) {
    if (!script.empty()) script.ApplyDue(*engine, static_cast<double>(frame) * window.fixed_dt);
  };
  auto after_frame = [&](Engine&) {
    ++frame;
    if (!replay) return true;
    for (const std::string& problem : engine->ui().TakeScriptProblems()) {
      err << "grapnel: " << problem << "\n";
      status = 2;
      return false;
    }
    if (!refused.empty()) {
      err << "grapnel: scene refused: " << refused << "\n";
      status = 2;
      return false;
    }
    return !reached && frame < frame_limit;
  };
  // `--seconds 0` runs no frame, as in `grapnel sim`: there is nothing to show.
  if (frame_limit > 0) {
    int window_status = RunWindowed(*engine, window, before_frame, after_frame);
    if (status == 0) status = window_status;
  }
  if (status == 0 && !dump_names.empty()) {
    std::string json;
    if (!DumpState(*engine, dump_names, &json, &error)) {
      err << "grapnel: " << error << "\n";
      status = 2;
    } else {
      out << json << "\n";
    }
  }
  if (after_run) after_run(*engine);
  return status;
}

int RunGameWindow(const CommandLine& cl, std::ostream& err, const std::function<void(Engine&)>& after_run) {
  return RunGameWindow(cl, WindowOptions{}, std::cout, err, after_run);
}

}  // namespace grapnel
