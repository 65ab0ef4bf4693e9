// The game's shipped scenes and the openings that bring them into play.
#include "bench/shipped_scenes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel::bench {
namespace {

constexpr const char* kRunnerExample = "Sample";

// What the level solutions start with: pick the first friend, close the info screen, end the intro
// and the opening line. Used for a level that has no solution of its own.
constexpr const char* kLevelOpening =
    "1.4 click LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/Regular/Friend0\n"
    "1.6 key y\n"
    "1.6 click LevelManager/Canvas/InfoScreen/Panel/Play\n"
    "2.0 key space\n"
    "2.3 key space\n"
    "3.0 click LevelManager/Canvas/SkipButton\n";
constexpr const char* kInfoScreen = "LevelManager/Canvas/InfoScreen";

// The opening of a level's input: every event before the first one that plays the level (a tap,
// press or touch). Comments and blank lines are dropped; an absent file gives an empty script.
std::string OpeningOf(const std::string& path) {
  std::ifstream in(path);
  std::string line, opening;
  while (std::getline(in, line)) {
    std::string code = line.substr(0, line.find('#'));
    std::istringstream words(code);
    std::string time, event;
    if (!(words >> time >> event)) continue;
    if (event != "click" && event != "key" && event != "key-down" && event != "key-up") break;
    opening += code + "\n";
  }
  return opening;
}

}  // namespace

std::vector<std::string> ShippedScenes() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(GRAPNEL_ASSET_DIR) + "/scenes")) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    if (name != kRunnerExample) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string OpeningFor(const std::string& scene, Engine& engine) {
  for (const std::string& folder : {std::string(GRAPNEL_SOLUTION_DIR), std::string(GRAPNEL_ASSET_DIR) + "/scenes"}) {
    std::string path = folder + "/" + scene + ".input";
    if (std::filesystem::exists(path)) return OpeningOf(path);
  }
  return engine.scene().FindIncludingInactive(kInfoScreen) ? kLevelOpening : "";
}

}  // namespace grapnel::bench
