// The windowed game: an SDL2 window running the engine's frames, drawing them and playing sound.
#pragma once

#include <functional>
#include <string>

namespace grapnel {

class Engine;

struct WindowOptions {
  int width = 1280, height = 720;
  bool fullscreen = false;
  /// Kept for the caller's use: the input file being replayed (RunWindowed does not read it).
  std::string input_script_path;
  /// Where to save a PNG of the window at `screenshot_at` (unscaled seconds); then the run ends.
  std::string screenshot_path;
  double screenshot_at = -1;
  /// Above 0: every frame gets this delta and is paced at it, whatever the game's target frame
  /// rate (a replay keeps the headless run's frame times even when the game changes its rate).
  double fixed_dt = 0;
  /// False: the mouse, keys and touches do not reach the game, so a replay plays its input file
  /// alone; closing the window, F11 and F1 still work.
  bool device_input = true;
  /// Where synthesised sounds are kept between runs; empty for nowhere.
  std::string cache_dir;
};

/// Opens a resizable window and runs frames at engine.app.target_frame_rate until the window closes
/// or the game quits. Every frame the engine gets the same fixed delta, 1 / target_frame_rate (or
/// `fixed_dt`), as a headless run does: when drawing is slow the game slows down rather than skipping. Per frame:
/// Input::BeginFrame, window events into the input, `before_frame(engine)`, Engine::Frame, drawing.
/// F11 toggles full screen and F1 the debug overlay. engine.app.screen is kept at the size of the
/// game's 16:9 view in pixels (the whole drawable area when the window is 16:9), and the game's
/// resolution requests are followed. Without a display the offscreen video driver is used. The
/// sound device opens once the first frame is shown; sounds started before it carry on from there.
/// `after_frame(engine)` runs once a frame is shown; returning false ends the run. Under the
/// offscreen or dummy video driver frames are not paced: nobody watches, and the frames are the same.
/// Returns the exit status: 0 after a normal end or a saved screenshot, 1 when the window or the
/// screenshot could not be made.
int RunWindowed(Engine& engine, const WindowOptions& options, std::function<void(Engine&)> before_frame,
                std::function<bool(Engine&)> after_frame = {});

}  // namespace grapnel
