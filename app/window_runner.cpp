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
  auto engine = MakeGameEngine(cl);
  if (!engine->LoadSceneNow(cl.scene, &error)) {
    err << "grapnel: scene refused: " << error << "\n";
    return 2;
  }
  WindowOptions window;
  window.screenshot_path = cl.screenshot_path;
  window.screenshot_at = cl.screenshot_at;
  // The same fixed-delta frames as `grapnel sim`, so an input file replays identically.
  std::uint64_t frame = 0;
  int status = RunWindowed(*engine, window, [&](Engine& e) {
    script.ApplyDue(e, static_cast<double>(frame++) / e.app.target_frame_rate);
  });
  if (after_run) after_run(*engine);
  return status;
}

}  // namespace grapnel
