// WindowRunner: the windowed game for a command line: the same engine set-up as `grapnel sim`, the
// same fixed-delta frames, and the same input file replayed, in an SDL window.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/command_line.h"
#include "platform/sdl/sdl_game.h"

namespace grapnel {

class Engine;

/// Runs the game in a window until it is closed (or the screenshot is taken). A replay (--input)
/// also ends as `grapnel sim` would at --seconds or --until-scene, and then prints the --dump JSON
/// on `out`. `window` gives the window itself (its size, full screen); the run's own fields come from
/// the command line. Returns the exit status: 0 normally, 2 on a bad input file or dump list, a
/// refused scene or a control the input names and the scene lacks. `after_run` sees the engine as
/// the run left it (tests).
int RunGameWindow(const CommandLine& cl, const WindowOptions& window, std::ostream& out, std::ostream& err,
                  const std::function<void(Engine&)>& after_run = {});
/// The same in the default window, with the dump on standard output.
int RunGameWindow(const CommandLine& cl, std::ostream& err, const std::function<void(Engine&)>& after_run = {});

}  // namespace grapnel
