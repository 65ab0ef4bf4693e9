// Engine: owns the services and runs one frame in the fixed phase order.
#include "platform/engine.h"

#include "platform/audio/audio_system.h"
#include "platform/builtin_classes.h"
#include "platform/class_info.h"
#include "platform/http_fetch.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/store.h"
#include "platform/system_services.h"
#include "platform/ui/ui_system.h"

namespace grapnel {

Engine::Engine(EngineOptions options) : random(options.seed), options_(std::move(options)) {
  RegisterBuiltinClasses(ClassRegistry::Global());
  store_ = options_.store_path.empty() ? Store::InMemory() : Store::Open(options_.store_path);
  http_ = std::make_unique<HttpFetcher>();
  audio_ = std::make_unique<AudioSystem>();
  audio_->SetAssetDir(options_.asset_dir);
  ui_ = std::make_unique<UiSystem>(*this);
  loader_ = std::make_unique<SceneLoader>(*this, options_.asset_dir);
  scene_ = std::make_unique<Scene>(*this);
  app.system_memory_mb = SystemMemoryMegabytes();
}

Engine::~Engine() {
  scene_.reset();
  if (store_) store_->Commit();
}

bool Engine::LoadSceneNow(const std::string& name, std::string* error) {
  return loader_->LoadScene(name, error);
}

void Engine::Frame(float unscaled_dt) {
  time.BeginFrame(unscaled_dt);
  http_->Poll();
  // 1. Controls take their presses first.
  ui_->HandleInput();
  // 2. Physics in fixed steps of scaled time.
  scene_->physics().Advance(time.delta());
  // 3-5. Per-frame steps, timed calls, sequences.
  scene_->RunUpdates();
  scene_->RunTimedCalls();
  scene_->RunSequences();
  audio_->Advance(unscaled_dt);
  // 6. Destroys, then a scene load asked for during the frame.
  scene_->FlushDestroys();
  if (!requested_scene_.empty()) {
    std::string name = std::move(requested_scene_);
    requested_scene_.clear();
    std::string error;
    LoadSceneNow(name, &error);
    if (on_scene_loaded) on_scene_loaded(name, error);
  }
  store_->Commit();
}

}  // namespace grapnel
