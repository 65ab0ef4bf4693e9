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
  /// refused whole: the current scene stays and `error` says which file, object and field.
  bool LoadScene(const std::string& name, std::string* error);
  /// Loads a scene from JSON text (tests, tools); `file_label` names it in errors.
  bool LoadSceneText(const std::string& name, const std::string& json_text, const std::string& file_label,
                     std::string* error);
  /// True when assets/scenes/NAME.json exists.
  bool SceneExists(const std::string& name) const;
  const std::string& asset_dir() const { return asset_dir_; }

 private:
  Engine& engine_;
  std::string asset_dir_;
};

}  // namespace grapnel
