// CommandLine: the arguments of `grapnel` (windowed) and `grapnel sim` (headless).
#pragma once

#include <cstdint>
#include <string>

namespace grapnel {

/// The scene the game starts in.
inline constexpr const char* kFirstScene = "Boot";
/// Random input events a second of `grapnel sim --monkey` without a rate: a busy player's taps.
inline constexpr double kDefaultMonkeyRate = 8;

struct CommandLine {
  bool sim = false;
  bool help = false;
  /// `--version`: print the version and stop.
  bool version = false;
  std::string scene = kFirstScene;
  std::string data_dir;  // empty: the default data folder
  std::uint64_t seed = 1;
  std::string input_path;
  // In the window these come only with an input file: they shape, end or report a replay.
  double dt = 1.0 / 60.0;
  double seconds = -1;  // <0: not given
  std::string until_scene;
  std::string dump;
  /// The version file's address (`--version-url`); empty: GRAPNEL_VERSION_URL, else the scene's.
  std::string version_url;
  // Headless only: random input drawn from the seed, this many events a second on average.
  bool monkey = false;
  double monkey_rate = kDefaultMonkeyRate;
  // Windowed only.
  std::string screenshot_path;
  double screenshot_at = -1;
};

/// Parses argv; on a bad argument returns false with a one-line reason.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine* out, std::string* error);
const char* UsageText();

}  // namespace grapnel
