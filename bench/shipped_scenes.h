// The game's shipped scenes for benchmarks: their names, and the opening input that brings each
// one into play (its info screen, intro and opening line closed).
#pragma once

#include <string>
#include <vector>

namespace grapnel {
class Engine;
}

namespace grapnel::bench {

/// The scenes the game ships, sorted: every scene file but the runner's example.
std::vector<std::string> ShippedScenes();
/// The opening for `scene`, as loaded in `engine`: the clicks and keys its input file (a level
/// solution, or the script beside the scene) starts with, else the common level opening when the
/// scene shows the info screen, else none.
std::string OpeningFor(const std::string& scene, Engine& engine);

}  // namespace grapnel::bench
