// Fuzz target: any text as a scene file, loaded with the shipped templates and the game's classes,
// then a few frames of it. A refused scene says why and leaves the scene as it was; an accepted
// one runs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/game_classes.h"
#include "fuzz/json_mutator.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace {

/// Frames run after an accepted load: the first frame starts every component.
constexpr int kFramesAfterLoad = 3;
constexpr float kFrameDelta = 1.0f / 60.0f;
/// A local port nothing listens on.
constexpr const char* kNowhereProxy = "http://127.0.0.1:9";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  grapnel::RegisterGameClasses(grapnel::ClassRegistry::Global());
  // A fuzzed scene may start an HTTP request (a menu's version check): it must not leave the machine.
  for (const char* variable : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    setenv(variable, kNowhereProxy, 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  return 0;
}

// Most mutations keep the scene well formed JSON, so that inputs reach the loader's checks.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed) {
  return grapnel::fuzz::MutateJson(data, size, max_size, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh engine per input: nothing (a kept object, a store key) carries over to the next one.
  grapnel::EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  grapnel::Engine engine(options);
  engine.app.browser_enabled = false;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (!engine.loader().LoadSceneText("Fuzzed", text, "scenes/Fuzzed.json", &error)) {
    // A refusal always says why, and the engine keeps the scene it had: none.
    if (error.empty() || !engine.scene().name().empty() || !engine.scene().objects().empty()) std::abort();
    return 0;
  }
  for (int i = 0; i < kFramesAfterLoad; ++i) {
    engine.input.BeginFrame();
    engine.Frame(kFrameDelta);
  }
  return 0;
}
