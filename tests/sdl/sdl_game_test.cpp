// The windowed loop under the offscreen driver: real frames, a screenshot, UI presses before the game.
#include "platform/sdl/sdl_game.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/ui/ui_system.h"
#include "tests/platform/test_scene.h"
#include "tests/sdl/demo_scene.h"
#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

std::filesystem::path TempFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("grapnel_sdl_" + std::to_string(::getpid()) + "_" + name);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(SdlGameTest, RunsFramesAndSavesAScreenshotOfTheWindow) {
  testing::UseHeadlessDrivers();
  auto dir = TempFolder("shot");
  for (int quality = 0; quality <= 2; ++quality) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    auto engine = testing::MakeEngine();
    engine->app.quality_level = quality;
    testing::BuildDemoScene(*engine);
    WindowOptions options;
    options.screenshot_path = (dir / ("demo" + std::to_string(quality) + ".png")).string();
    options.screenshot_at = 0.25;
    int frames = 0;
    int status = RunWindowed(*engine, options, [&](Engine& e) {
      ++frames;
      EXPECT_EQ(e.app.screen.width, 1280);
      EXPECT_EQ(e.app.screen.height, 720);
    });
    ASSERT_EQ(status, 0);
    // Fixed 1/60 s frames: the shot is taken at the end of the 15th.
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(engine->time.frame(), 15u);

    auto png = testing::ReadPng(options.screenshot_path);
    ASSERT_EQ(png.problem, "");
    EXPECT_EQ(png.width, options.width);
    EXPECT_EQ(png.height, options.height);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < png.pixels.size() && colours.size() < 1000; i += 3 * 97)
      colours.insert(png.pixels[i] << 16 | png.pixels[i + 1] << 8 | png.pixels[i + 2]);
    EXPECT_GT(colours.size(), 100u) << "the picture is nearly one colour";
  }
  std::filesystem::remove_all(dir);
}

TEST(SdlGameTest, QuitRequestEndsTheRun) {
  testing::UseHeadlessDrivers();
  auto engine = testing::MakeEngine();
  testing::BuildDemoScene(*engine);
  int frames = 0;
  WindowOptions options;
  options.width = 640;
  options.height = 480;  // 4:3: the game's screen is the 16:9 view inside it
  EXPECT_EQ(RunWindowed(*engine, options, [&](Engine& e) {
              EXPECT_EQ(e.app.screen.width, 640);
              EXPECT_EQ(e.app.screen.height, 360);
              if (++frames == 3) e.app.Quit();
            }),
            0);
  EXPECT_EQ(frames, 3);
}

// A replay keeps the headless run's delta: the game asking for 30 frames a second mid-run changes
// neither the delta nor when the screenshot falls; without the fixed delta it does.
TEST(SdlGameTest, FixedDeltaHoldsWhenTheGameChangesItsFrameRate) {
  testing::UseHeadlessDrivers();
  auto dir = TempFolder("fixed");
  for (double fixed : {1.0 / 60, 0.0}) {
    SCOPED_TRACE(fixed > 0 ? "fixed delta" : "target frame rate");
    auto engine = testing::MakeEngine();
    testing::BuildDemoScene(*engine);
    WindowOptions options;
    options.fixed_dt = fixed;
    options.screenshot_path = (dir / "shot.png").string();
    options.screenshot_at = 0.2;
    int frames = 0;
    ASSERT_EQ(RunWindowed(*engine, options, [&](Engine& e) {
                if (++frames == 3) e.app.target_frame_rate = 30;
              }),
              0);
    // 3 frames at 1/60 (the third had its delta before the change), then 1/60 (fixed) or 1/30
    // each until 0.2 s.
    EXPECT_EQ(frames, fixed > 0 ? 12 : 8);
  }
  std::filesystem::remove_all(dir);
}

// The game's resolution choice resizes the window even when a window event (the pointer entering,
// a focus change) comes in the same frame and rewrites the screen size the game set.
TEST(SdlGameTest, ResolutionRequestSurvivesAWindowEvent) {
  testing::UseHeadlessDrivers();
  auto engine = testing::MakeEngine();
  testing::BuildDemoScene(*engine);
  int frames = 0;
  WindowOptions options;
  ASSERT_EQ(RunWindowed(*engine, options, [&](Engine& e) {
              ++frames;
              if (frames == 2) {
                e.app.SetResolution(640, 360, false);
                SDL_Event focus{};
                focus.type = SDL_WINDOWEVENT;
                focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                SDL_PushEvent(&focus);
              }
              if (frames == 4) e.app.Quit();
            }),
            0);
  EXPECT_EQ(engine->app.screen.width, 640);
  EXPECT_EQ(engine->app.screen.height, 360);
}

// A full-screen resolution choice takes the screen at that size; F11 then gives back an ordinary
// window that the player can still resize.
TEST(SdlGameTest, FullScreenChoiceAndF11BackToAResizableWindow) {
  testing::UseHeadlessDrivers();
  auto engine = testing::MakeEngine();
  testing::BuildDemoScene(*engine);
  int frames = 0;
  bool fullscreen_seen = false, windowed_after = false, resizable_after = false;
  ASSERT_EQ(RunWindowed(*engine, WindowOptions{}, [&](Engine& e) {
              ++frames;
              if (frames == 2) e.app.SetResolution(720, 480, true);
              if (frames == 4) {
                fullscreen_seen = e.app.screen.fullscreen && e.app.screen.width == 720;
                SDL_Event f11{};
                f11.type = SDL_KEYDOWN;
                f11.key.keysym.sym = SDLK_F11;
                SDL_PushEvent(&f11);
              }
              if (frames == 6) {
                windowed_after = !e.app.screen.fullscreen;
                SDL_Window* window = SDL_GetWindowFromID(1);
                resizable_after = window && (SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE) != 0;
                e.app.Quit();
              }
            }),
            0);
  EXPECT_TRUE(fullscreen_seen);
  EXPECT_TRUE(windowed_after);
  EXPECT_TRUE(resizable_after);
}

// A replay plays its input file alone: a mouse moved or a key pressed over its window reaches the
// game only when device input is on.
TEST(SdlGameTest, DeviceInputReachesTheGameOnlyWhenOn) {
  testing::UseHeadlessDrivers();
  for (bool device_input : {true, false}) {
    SCOPED_TRACE(device_input ? "device input on" : "device input off");
    auto engine = testing::MakeEngine();
    testing::BuildDemoScene(*engine);
    WindowOptions options;
    options.device_input = device_input;
    int frames = 0;
    Vec2 pointer_after{};
    bool key_after = false;
    ASSERT_EQ(RunWindowed(*engine, options, [&](Engine& e) {
                if (++frames == 2) {
                  e.input.pointer = {1, 1};
                  SDL_Event motion{};
                  motion.type = SDL_MOUSEMOTION;
                  motion.motion.x = 640;
                  motion.motion.y = 360;
                  SDL_PushEvent(&motion);
                  SDL_Event key{};
                  key.type = SDL_KEYDOWN;
                  key.key.keysym.sym = SDLK_SPACE;
                  SDL_PushEvent(&key);
                } else if (frames == 3) {
                  pointer_after = e.input.pointer;
                  key_after = e.input.KeyHeld("space");
                  e.app.Quit();
                }
              }),
              0);
    EXPECT_EQ(pointer_after.x == 1 && pointer_after.y == 1, !device_input);
    EXPECT_EQ(key_after, device_input);
  }
}

TEST(SdlGameTest, PressOnAButtonGoesToTheUiNotTheGame) {
  testing::UseHeadlessDrivers();
  auto engine = testing::MakeEngine();
  Button* play = nullptr;
  testing::BuildDemoScene(*engine, &play);
  ASSERT_NE(play, nullptr);
  engine->app.screen = {1280, 720, false};
  // The Play button's rect: bottom-right, 24 px in, 220 x 76.
  struct Case {
    Vec2 at;
    bool on_button;
  } cases[] = {{{1280 - 24 - 110, 24 + 38}, true}, {{640, 360}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on_button ? "on the button" : "on the world");
    engine->input.BeginFrame();
    engine->input.pointer = c.at;
    engine->input.PressPrimary();
    engine->Frame(1.0f / 60);
    EXPECT_EQ(engine->ui().pressed() == play, c.on_button);
    EXPECT_EQ(engine->input.primary.pressed, !c.on_button) << "the game sees the press only off the UI";
    engine->input.BeginFrame();
    engine->input.ReleasePrimary();
    engine->Frame(1.0f / 60);
  }
}

}  // namespace
}  // namespace grapnel
