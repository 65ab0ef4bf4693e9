// Fixture helpers for engine tests: an engine with an in-memory store and a code-built scene.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel::testing {

inline std::unique_ptr<Engine> MakeEngine(std::uint64_t seed = 1) {
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  options.seed = seed;
  auto engine = std::make_unique<Engine>(options);
  engine->app.browser_enabled = false;
  return engine;
}

/// Runs `frames` frames of 1/60 s.
inline void RunFrames(Engine& engine, int frames, float dt = 1.0f / 60.0f) {
  for (int i = 0; i < frames; ++i) {
    engine.input.BeginFrame();
    engine.Frame(dt);
  }
}

}  // namespace grapnel::testing
