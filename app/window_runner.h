// WindowRunner: the windowed game for a command line: the same engine set-up as `grapnel sim`, the
// same fixed-delta frames, and the same input file replayed, in an SDL window.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/command_line.h"

namespace grapnel {

class Engine;

/// Runs the game in a window until it is closed (or the screenshot is taken). Returns the exit
/// status: 0 normally, 2 on a bad input file or a refused first scene. `after_run` sees the engine
/// as the run left it (tests).
int RunGameWindow(const CommandLine& cl, std::ostream& err, const std::function<void(Engine&)>& after_run = {});

}  // namespace grapnel
