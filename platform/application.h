// Application: facts about the running program and the device, and requests to the front end.
#pragma once

#include <string>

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

  int target_frame_rate = 60;
  /// 0, 1 or 2: lower is cheaper to draw. The best until the game's settings choose one.
  int quality_level = 2;
  /// The screen's pixel size; the front end keeps it current, the game may ask for a change.
  Resolution screen;
  /// Set by the game to ask the front end for another window size or full screen.
  bool resolution_requested = false;
  bool pointer_visible = true;
  int system_memory_mb = 0;

  void SetResolution(int width, int height, bool fullscreen) {
    screen = {width, height, fullscreen};
    resolution_requested = true;
  }
  void Quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  /// Opens an http or https address in the system browser; others are refused. Headless runs
  /// only record the request.
  bool OpenAddress(const std::string& url);
  bool browser_enabled = true;
  const std::string& last_opened_address() const { return last_opened_; }

 private:
  bool quit_requested_ = false;
  std::string last_opened_;
};

}  // namespace grapnel
