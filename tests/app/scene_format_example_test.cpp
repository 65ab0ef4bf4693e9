// The complete example in docs/scene-format.md is a scene the game loads and runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_classes.h"
#include "app/sample/beacon.h"
#include "platform/class_info.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace grapnel {
namespace {

// Cuts the first json block after the example's heading out of the guide and loads that text as a
// scene, so renaming the heading or changing the fence's language tag breaks this test.
TEST(SceneFormatGuide, CompleteExampleLoadsAndRuns) {
  std::ifstream in(std::string(GRAPNEL_ASSET_DIR) + "/../docs/scene-format.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const std::string fence = "```json\n";
  std::size_t at = doc.find("## A complete small example");
  // A guide that could not be opened leaves doc empty and also fails here.
  ASSERT_NE(at, std::string::npos);
  std::size_t begin = doc.find(fence, at);
  ASSERT_NE(begin, std::string::npos);
  // Step past the opening fence, or the search for the closing one would match its backticks.
  begin += fence.size();
  std::size_t end = doc.find("```", begin);
  ASSERT_NE(end, std::string::npos);

  RegisterGameClasses(ClassRegistry::Global());
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  Engine engine(options);
  std::string error;
  ASSERT_TRUE(engine.loader().LoadSceneText("Example", doc.substr(begin, end - begin), "docs example", &error)) << error;
  // 240 fixed steps, 4 s of game time.
  for (int i = 0; i < 60 * 4; ++i) engine.Frame(1.0f / 60);  // the runner reaches the beacon
  SceneObject* beacon = engine.scene().Find("Beacon");
  ASSERT_NE(beacon, nullptr);
  EXPECT_EQ(beacon->GetComponent<Beacon>()->Entered, 1);
  EXPECT_NE(engine.scene().Find("Canvas/Reverse"), nullptr);
}

}  // namespace
}  // namespace grapnel
