// Every shipped scene and template loads, and every picture and sound it names exists in the game's
// picture and sound libraries, so a player never meets the placeholder picture or a silent clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/game_classes.h"
#include "platform/audio/clip_library.h"
#include "platform/class_info.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/sdl/picture_library.h"

namespace grapnel {
namespace {

enum class Names { Picture, Sound };

/// The string fields that hold picture or sound names (a single name or a list of them).
struct NamingField {
  const char* cls;
  const char* field;
  Names names;
};
constexpr NamingField kNamingFields[] = {
    {"SpriteRenderer", "picture", Names::Picture}, {"UiImage", "picture", Names::Picture},
    {"LevelGate", "ClosedGate", Names::Picture},   {"LevelGate", "OpenedGate", Names::Picture},
    {"LevelGate", "LeaverOpened", Names::Picture}, {"LevelGate", "LeaverClosed", Names::Picture},
    {"LevelGate", "ThisSprite", Names::Picture},   {"Player", "Charcters", Names::Picture},
    {"SpecialItem", "them", Names::Picture},       {"AudioSource", "clip", Names::Sound},
    {"MusicUnDestroyer", "Musics", Names::Sound},
    {"Traps", "KeyGateSprite", Names::Picture},
    {"SpriteChange", "Sprites", Names::Picture},
    {"PuzzleManager", "FinishedPuzzle", Names::Picture},
};

std::vector<std::string> StemsIn(const std::string& folder) {
  std::vector<std::string> stems;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") stems.push_back(entry.path().stem().string());
  std::sort(stems.begin(), stems.end());
  return stems;
}

void CollectNames(const Value& value, std::vector<std::string>* out) {
  if (auto text = value.As<std::string>()) {
    if (!text->empty()) out->push_back(*text);
  } else if (auto list = value.As<ValueList>()) {
    for (const Value& v : *list) CollectNames(v, out);
  }
}

class ShippedAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterGameClasses(ClassRegistry::Global()); }

  void SetUp() override {
    pictures_.LoadFolder(kAssets + "/pictures");
    ASSERT_GT(pictures_.size(), 0u);
    EXPECT_TRUE(pictures_.problems().empty()) << pictures_.problems().front();
    std::string error;
    ASSERT_TRUE(sounds_.LoadFile(kAssets + "/sounds/sounds.json", &error)) << error;
  }

  /// Every picture or sound named by the objects of the loaded scene that the libraries lack,
  /// as "object path: Class.field: name".
  std::vector<std::string> MissingNames(Engine& engine) const {
    std::vector<std::string> missing;
    for (const auto& object : engine.scene().objects()) {
      for (const auto& component : object->components()) {
        for (const NamingField& nf : kNamingFields) {
          if (component->info().name != nf.cls) continue;
          const FieldInfo* field = component->info().FindField(nf.field);
          if (!field) {
            missing.push_back(std::string(nf.cls) + "." + nf.field + ": no such field any more");
            continue;
          }
          std::vector<std::string> names;
          CollectNames(field->get(*component), &names);
          checked_ += names.size();
          for (const std::string& name : names) {
            bool found = nf.names == Names::Picture ? pictures_.Find(name) != nullptr : sounds_.Find(name) != nullptr;
            if (!found) missing.push_back(object->name + ": " + nf.cls + "." + nf.field + ": " + name);
          }
        }
      }
    }
    return missing;
  }

  static std::unique_ptr<Engine> MakeEngine() {
    EngineOptions options;
    options.asset_dir = kAssets;
    auto engine = std::make_unique<Engine>(options);
    engine->app.browser_enabled = false;
    return engine;
  }

  inline static const std::string kAssets = GRAPNEL_ASSET_DIR;
  PictureLibrary pictures_;
  ClipLibrary sounds_;
  mutable std::size_t checked_ = 0;  // names looked up, so an empty walk cannot pass
};

TEST_F(ShippedAssets, EveryScenePicturesAndSoundsExist) {
  const auto scenes = StemsIn(kAssets + "/scenes");
  ASSERT_FALSE(scenes.empty());
  for (const std::string& scene : scenes) {
    auto engine = MakeEngine();
    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(scene, &error)) << error;
    for (const std::string& problem : MissingNames(*engine)) ADD_FAILURE() << "scenes/" << scene << ".json: " << problem;
  }
  EXPECT_GT(checked_, scenes.size());
}

TEST_F(ShippedAssets, EveryTemplatePicturesAndSoundsExist) {
  const auto templates = StemsIn(kAssets + "/templates");
  ASSERT_FALSE(templates.empty());
  for (const std::string& name : templates) {
    auto engine = MakeEngine();
    std::string error;
    const std::string text = R"({"objects": [{"template": ")" + name + R"("}]})";
    ASSERT_TRUE(engine->loader().LoadSceneText("TemplateCheck", text, "templates/" + name + ".json", &error)) << error;
    for (const std::string& problem : MissingNames(*engine)) ADD_FAILURE() << "templates/" << name << ".json: " << problem;
  }
  EXPECT_GT(checked_, templates.size());
}

/// Whether the template file `name`, or a template it names ("@Other", followed through), holds an
/// AudioSource with a clip.
bool TemplateHasSound(const std::string& folder, const std::string& name, std::set<std::string>* seen) {
  if (!seen->insert(name).second) return false;
  std::ifstream in(folder + "/" + name + ".json");
  if (!in) return false;
  const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  bool heard = false;
  std::vector<std::string> named;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      if (j.value("class", "") == "AudioSource" && !j.value("clip", "").empty()) heard = true;
      for (const auto& [key, value] : j.items()) walk(value);
    } else if (j.is_array()) {
      for (const auto& value : j) walk(value);
    } else if (j.is_string()) {
      const std::string& text = j.get_ref<const std::string&>();
      if (text.size() > 1 && text[0] == '@') named.push_back(text.substr(1));
    }
  };
  walk(file);
  for (const std::string& other : named) heard = heard || TemplateHasSound(folder, other, seen);
  return heard;
}

// Every trap, gate, boss and puzzle board is heard: its tree, or a template it spawns, holds a sound.
// A new trap template is checked by its name; the moving platform is the one trap that never acts
// on the hero and stays silent.
TEST_F(ShippedAssets, EveryTrapBossAndBoardTemplateHasASound) {
  const std::set<std::string> named = {"HookGate",      "KeyGate",       "Chapter2Boss",   "Chapter3BossMan",
                                       "TheDragon",     "GoatBoss",      "DragonSequence", "PuzzleColourTiles",
                                       "PuzzleGallery", "PuzzleKeyMaze", "PuzzlePairs"};
  const std::set<std::string> silent = {"TrapPlatform"};
  int checked = 0;
  for (const std::string& name : StemsIn(kAssets + "/templates")) {
    if (silent.count(name) || !(named.count(name) || name.rfind("Trap", 0) == 0)) continue;
    ++checked;
    std::set<std::string> seen;
    EXPECT_TRUE(TemplateHasSound(kAssets + "/templates", name, &seen)) << "templates/" << name << ".json plays no sound";
  }
  EXPECT_GE(checked, static_cast<int>(named.size()));
}

}  // namespace
}  // namespace grapnel
