// Engine: the services a game reaches (time, input, random, store, audio, application, HTTP),
// the scene, and the frame loop that runs them in a fixed order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/game_time.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/render/camera_list.h"

namespace grapnel {

class AudioSystem;
class HttpFetcher;
class Scene;
class SceneLoader;
class Store;
class UiSystem;

struct EngineOptions {
  /// Folder holding scenes/ and templates/.
  std::string asset_dir;
  /// The store file; empty for a store in memory.
  std::string store_path;
  std::uint64_t seed = 1;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  GameTime time;
  Input input;
  Random random;
  Application app;
  CameraList cameras;

  Scene& scene() { return *scene_; }
  Store& store() { return *store_; }
  HttpFetcher& http() { return *http_; }
  AudioSystem& audio() { return *audio_; }
  UiSystem& ui() { return *ui_; }
  SceneLoader& loader() { return *loader_; }
  const EngineOptions& options() const { return options_; }

  /// Asks for a scene load; it happens at the end of the current frame.
  void LoadScene(std::string name) { requested_scene_ = std::move(name); }
  /// Loads a scene at once. On error the current scene stays, `error` names the file, object and
  /// field, and the result is false.
  bool LoadSceneNow(const std::string& name, std::string* error);
  /// The scene load asked for in this frame, if any.
  const std::string& requested_scene() const { return requested_scene_; }
  /// Called after every scene load attempt from LoadScene (the runner stops on a refused scene).
  std::function<void(const std::string& name, const std::string& error)> on_scene_loaded;

  /// One frame of `unscaled_dt` seconds: HTTP transfers, UI input, physics, per-frame steps, timed
  /// calls, sequences, audio, destroys and scene load, store commit. Input must be written before.
  void Frame(float unscaled_dt);

 private:
  EngineOptions options_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<HttpFetcher> http_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<SceneLoader> loader_;
  std::unique_ptr<Scene> scene_;
  std::string requested_scene_;
};

}  // namespace grapnel
