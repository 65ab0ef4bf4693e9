// `--scene` with a path: a scene file outside the assets runs like a shipped one, with templates
// from the assets, and a missing or bad file is refused with its path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "tests/sim_harness.h"

namespace grapnel {
namespace {

using testing::Sim;
using testing::SimResult;

TEST(SceneFileOption, ASceneFileOutsideTheAssetsRunsAsTheShippedOneDoes) {
  const std::string assets = GRAPNEL_ASSET_DIR;
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("grapnel_scene_file_" + std::to_string(::getpid()) + ".json");
  std::filesystem::copy_file(assets + "/scenes/Sample.json", copy, std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> run = {"--input", assets + "/scenes/Sample.input", "--seconds", "9", "--dump",
                                        "Beacon.Entered,Runner.position"};
  auto with_scene = [&](const std::string& scene) {
    std::vector<std::string> args = {"--scene", scene};
    args.insert(args.end(), run.begin(), run.end());
    return Sim(args);
  };
  SimResult shipped = with_scene("Sample");
  SimResult tried = with_scene(copy.string());
  ASSERT_EQ(tried.status, 0) << tried.err;
  EXPECT_NE(tried.out.find("\"Beacon.Entered\":2"), std::string::npos) << tried.out;
  EXPECT_EQ(tried.out, shipped.out);
  EXPECT_EQ(Sim({"--scene", copy.string(), "--seconds", "0", "--dump", "scene"}).out,
            "{\"scene\":\"" + copy.string() + "\"}\n");

  // A path that is not UTF-8 still runs and prints valid JSON.
  const std::filesystem::path odd = copy.parent_path() / ("grapnel_\xff_" + std::to_string(::getpid()) + ".json");
  std::filesystem::copy_file(copy, odd, std::filesystem::copy_options::overwrite_existing);
  SimResult odd_run = Sim({"--scene", odd.string(), "--seconds", "0", "--dump", "scene"});
  std::filesystem::remove(odd);
  EXPECT_EQ(odd_run.status, 0) << odd_run.err;
  EXPECT_NE(odd_run.out.find("grapnel_\xEF\xBF\xBD_"), std::string::npos) << odd_run.out;

  std::filesystem::remove(copy);
  SimResult missing = Sim({"--scene", copy.string(), "--seconds", "0"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "grapnel sim: scene refused: " + copy.string() + ": no such file\n");
  // Without a '/', the ".json" ending alone makes it a path.
  EXPECT_EQ(Sim({"--scene", "NoSuchLevel.json", "--seconds", "0"}).err,
            "grapnel sim: scene refused: NoSuchLevel.json: no such file\n");
}

}  // namespace
}  // namespace grapnel
