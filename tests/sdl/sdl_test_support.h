// Helpers for the front-end tests: headless SDL drivers, an offscreen renderer, and a PNG reader.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace grapnel::testing {

/// No window on screen and no sound device, whatever the machine has; and no GL behind the
/// software renderer's window surface. The game's caches go to a folder of the tests' own, not the
/// user's.
inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  setenv("XDG_CACHE_HOME", (std::filesystem::temp_directory_path() / "grapnel_test_cache").c_str(), 1);
}

/// SDL with an offscreen window and a software renderer, for drawing tests.
struct OffscreenRenderer {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  explicit OffscreenRenderer(int w = 320, int h = 180) {
    UseHeadlessDrivers();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    TTF_Init();
    window = SDL_CreateWindow("test", 0, 0, w, h, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  ~OffscreenRenderer() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
  }
  bool ok() const { return renderer != nullptr; }
};

struct DecodedPng {
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> pixels;  // rows packed
  std::string problem;
};

/// Reads a PNG file through libpng as 8-bit RGB or RGBA, as it was stored.
inline DecodedPng ReadPng(const std::string& path) {
  DecodedPng out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    out.problem = image.message;
    return out;
  }
  out.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
  image.format = out.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) out.problem = image.message;
  png_image_free(&image);
  return out;
}

}  // namespace grapnel::testing
