// WindowRunner: set-up and input replay around the SDL front end's loop.
#include "app/window_runner.h"

#include <ostream>

#include "app/input_script.h"
#include "app/sim_runner.h"
#include "platform/engine.h"
#include "platform/sdl/sdl_game.h"

namespace grapnel {

int RunGameWindow(const CommandLine& cl, std::ostream& err, const std::function<void(Engine&)>& after_run) {
  InputScript script;
  std::string error;
  if (!cl.input_path.empty() && !InputScript::Load(cl.input_path, &script, &error)) {
    err << "grapnel: " << error << "\n";
    return 2;
  }
  // A replay keeps its progress where `grapnel sim` would, so both start from the same store.
  auto engine = cl.input_path.empty() ? MakeGameEngine(cl) : MakeScriptedEngine(cl);
  if (!engine->LoadSceneNow(cl.scene, &error)) {
    err << "grapnel: scene refused: " << error << "\n";
    return 2;
  }
  WindowOptions window;
  window.screenshot_path = cl.screenshot_path;
  window.screenshot_at = cl.screenshot_at;
  // A replay runs the frames of `grapnel sim` (its delta, frame k at k * dt) so an input file
  // replays identically, even when the game changes its target frame rate on the way.
  if (!cl.input_path.empty()) window.fixed_dt = cl.dt;
  window.input_script_path = cl.input_path;
  std::uint64_t frame = 0;
  int status = RunWindowed(*engine, window, [&](Engine&) {
    if (!script.empty()) script.ApplyDue(*engine, static_cast<double>(frame++) * window.fixed_dt);
  });
  if (after_run) after_run(*engine);
  return status;
}

}  // namespace grapnel
