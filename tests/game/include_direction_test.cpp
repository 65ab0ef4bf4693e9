// The include direction between the source folders, read from every source file's includes:
// bosses/, puzzles/, enemies/, objects/ -> player/, level/, menu/ -> game/ -> platform/. Inside the
// middle layer the hero and the menu may use the level folder, never the other way; no two
// folders include each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace grapnel {
namespace {

namespace fs = std::filesystem;

/// Each folder's layer; a folder may include folders of lower layers.
const std::map<std::string, int> kLayers = {
    {"platform", 0}, {"game", 1},    {"player", 2},  {"level", 2},  {"menu", 2},
    {"objects", 3},  {"enemies", 3}, {"bosses", 3},  {"puzzles", 3},
};

/// Includes allowed inside one layer, as (from, to). The top layer's folders may use each other
/// one way (a boss spawns skeletons, a puzzle opens a gate); the cycle check keeps it one way.
bool SameLayerAllowed(const std::string& from, const std::string& to) {
  static const std::set<std::pair<std::string, std::string>> kMiddle = {{"player", "level"}, {"menu", "level"}};
  if (kLayers.at(from) == 3) return true;
  return kMiddle.count({from, to}) > 0;
}

struct Include {
  std::string file;
  int line;
  std::string folder;
};

/// The folder-qualified includes of one file ("level/manager.h" gives "level").
std::vector<Include> IncludesOf(const fs::path& file, const std::string& shown) {
  static const std::regex kInclude(R"(^\s*#\s*include\s+"([a-z_]+)/)");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (std::regex_search(text, m, kInclude) && kLayers.count(m[1])) out.push_back({shown, line, m[1]});
  }
  return out;
}

/// Every include between two known folders, by the including folder.
std::map<std::string, std::vector<Include>> AllIncludes() {
  const fs::path root = GRAPNEL_SOURCE_DIR;
  std::map<std::string, std::vector<Include>> by_folder;
  for (const auto& [folder, layer] : kLayers) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      for (Include& inc : IncludesOf(entry.path(), fs::relative(entry.path(), root).string()))
        by_folder[folder].push_back(std::move(inc));
    }
  }
  return by_folder;
}

TEST(IncludeDirection, EveryIncludePointsDownTheLayers) {
  const auto includes = AllIncludes();
  ASSERT_FALSE(includes.empty()) << "no sources under " << GRAPNEL_SOURCE_DIR;
  for (const auto& [from, list] : includes) {
    for (const Include& inc : list) {
      if (inc.folder == from) continue;
      const int mine = kLayers.at(from), theirs = kLayers.at(inc.folder);
      const bool allowed = theirs < mine || (theirs == mine && SameLayerAllowed(from, inc.folder));
      EXPECT_TRUE(allowed) << inc.file << ":" << inc.line << " includes " << inc.folder << "/";
    }
  }
}

TEST(IncludeDirection, NoTwoFoldersIncludeEachOther) {
  std::set<std::pair<std::string, std::string>> edges;
  for (const auto& [from, list] : AllIncludes())
    for (const Include& inc : list)
      if (inc.folder != from) edges.insert({from, inc.folder});
  for (const auto& [from, to] : edges)
    EXPECT_FALSE(edges.count({to, from}) && from < to) << from << "/ and " << to << "/ include each other";
}

}  // namespace
}  // namespace grapnel
