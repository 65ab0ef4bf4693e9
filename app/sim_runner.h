// SimRunner: the game without a window at a fixed frame delta, for tests, level solutions and
// bug reports (`grapnel sim`), and the shared setup of the windowed game.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/command_line.h"

namespace grapnel {

class Engine;

/// Makes an engine for the command line: store in the data folder, seed, game classes.
std::unique_ptr<Engine> MakeGameEngine(const CommandLine& cl);
/// The same for a scripted run (`grapnel sim`, a replay): without --data-dir the store lives in
/// memory, so the run neither reads nor changes saved progress and always starts alike.
std::unique_ptr<Engine> MakeScriptedEngine(const CommandLine& cl);

/// Whole frames of `dt` in `seconds` of a scripted run (frame k starts at k * dt), as both the
/// sim and the windowed replay count them.
std::uint64_t ScriptedFrames(double seconds, double dt);

/// Runs `grapnel sim`; prints the dump on `out` and messages on `err`. Returns the exit status:
/// 0 on a normal end, 2 on bad arguments, a bad input file or a refused scene.
int RunSim(const CommandLine& cl, std::ostream& out, std::ostream& err);

}  // namespace grapnel
