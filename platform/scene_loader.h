// SceneLoader: builds scenes and templates from the JSON files under the asset folder.
#pragma once

#include <string>

namespace grapnel {

class Engine;
class SceneObject;

class SceneLoader {
 public:
  SceneLoader(Engine& engine, std::string asset_dir);
  ~SceneLoader();

  /// Loads assets/scenes/NAME.json in place of the current scene. A scene with an error is
  /// refused whole: the current scene stays and `error` says which file, object and field. Names
  /// never leave the assets, except that a scene opened by LoadSceneFile reloads from its file
  /// when its own name (the path) is asked for.
  bool LoadScene(const std::string& name, std::string* error);
  /// Loads the scene file at `path` (anywhere; its templates still come from the assets) under the
  /// name `path`, with the same refusals as LoadScene; a missing file is refused as such.
  bool LoadSceneFile(const std::string& path, std::string* error);
  /// Loads a scene from JSON text (tests, tools); `file_label` names it in errors.
  bool LoadSceneText(const std::string& name, const std::string& json_text, const std::string& file_label,
                     std::string* error);
  /// True when assets/scenes/NAME.json exists.
  bool SceneExists(const std::string& name) const;
  /// True when a scene given on the command line is a file path rather than a scene name: it
  /// contains a '/' or ends in ".json".
  static bool IsScenePath(const std::string& scene);
  const std::string& asset_dir() const { return asset_dir_; }

 private:
  bool LoadFromDisk(const std::string& name, const std::string& file, const std::string& label, std::string* error);

  Engine& engine_;
  std::string asset_dir_;
  /// The file the current scene came from when LoadSceneFile opened it; empty otherwise.
  std::string outside_path_;
};

}  // namespace grapnel
