// Application: facts about the running program and the device, and requests to the front end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace grapnel {

struct Resolution {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
};

class Application {
 public:
  /// The version string given by the build (the project version); the menu's update check
  /// compares it with the latest one.
  static const char* Version();

  /// Frames per second the front end paces to (a headless run only records it).
  int target_frame_rate = 60;
  /// 0, 1 or 2: lower is cheaper to draw. The best until the game's settings choose one.
  int quality_level = 2;
  /// The screen's pixel size; the front end keeps it current, the game may ask for a change.
  Resolution screen;
  /// Set by the game to ask the front end for another window size or full screen.
  bool resolution_requested = false;
  /// The last resolution the game asked for (the screen itself may differ); zero before any.
  Resolution chosen_resolution{0, 0, false};
  bool pointer_visible = true;
  int system_memory_mb = 0;
  /// The version file's address given from outside the scene (command line, environment);
  /// empty: the menu scene's own setting.
  std::string version_url;

  /// Asks for a window of `width` by `height` pixels, or that screen mode in full screen.
  void SetResolution(int width, int height, bool fullscreen) {
    screen = {width, height, fullscreen};
    chosen_resolution = screen;
    resolution_requested = true;
  }
  /// Physical memory rounded to whole gigabytes (a "4 GB" machine reports a little less); 0
  /// when it cannot be told.
  int system_memory_gb() const { return (system_memory_mb + kMegabytesPerGigabyte / 2) / kMegabytesPerGigabyte; }

  /// Writes an informational line to stderr (unless `log_to_stderr` is off) and keeps the last
  /// ones for tests and tools.
  void Log(std::string line);
  const std::vector<std::string>& log_lines() const { return log_lines_; }
  bool log_to_stderr = true;
  void Quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  /// Opens an http or https address in the system browser; others are refused. Headless runs
  /// only record the request.
  bool OpenAddress(const std::string& url);
  bool browser_enabled = true;
  const std::string& last_opened_address() const { return last_opened_; }

 private:
  static constexpr int kMegabytesPerGigabyte = 1024;
  /// Log lines kept; older ones are dropped.
  static constexpr std::size_t kKeptLogLines = 64;
  bool quit_requested_ = false;
  std::vector<std::string> log_lines_;
  std::string last_opened_;
};

}  // namespace grapnel
