// The game's own start in a window: the first scene, replayed input and a screenshot, as CI runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/window_runner.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

TEST(FirstSceneWindow, ReplaysIntoTheMenuAndSavesItsPicture) {
  testing::UseHeadlessDrivers();
  auto dir = std::filesystem::temp_directory_path() / ("grapnel_first_scene_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "input.txt") << "0.5 key g   # a key the first scene answers (shows the pointer)\n";

  CommandLine cl;  // the defaults: the game's first scene
  cl.data_dir = (dir / "data").string();
  cl.input_path = (dir / "input.txt").string();
  cl.screenshot_path = (dir / "menu.png").string();
  cl.screenshot_at = 2.5;  // the menu opens after one second; its title face has popped in by now
  std::ostringstream err;
  std::string scene_at_end;
  int status = RunGameWindow(cl, err, [&](Engine& e) { scene_at_end = e.scene().name(); });
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_EQ(scene_at_end, "MainMenu");

  auto png = testing::ReadPng(cl.screenshot_path);
  ASSERT_EQ(png.problem, "");
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 720);
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 2 < png.pixels.size() && colours.size() < 1000; i += 3 * 97)
    colours.insert(png.pixels[i] << 16 | png.pixels[i + 1] << 8 | png.pixels[i + 2]);
  EXPECT_GT(colours.size(), 50u) << "the menu's picture is nearly one colour";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace grapnel
