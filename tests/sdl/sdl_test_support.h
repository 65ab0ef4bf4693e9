// Helpers for the front-end tests: headless SDL drivers, an offscreen renderer, and a reader for
// the PNG files our writer makes (stored deflate blocks only).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace grapnel::testing {

/// No window on screen and no sound device, whatever the machine has; and no GL behind the
/// software renderer's window surface.
inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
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
  std::vector<std::uint8_t> pixels;  // rows packed, filter bytes removed
  std::string problem;
};

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

/// Reads IHDR and IDAT, checks every chunk's CRC with `crc`, and undoes stored deflate blocks.
template <class CrcFn>
DecodedPng DecodeStoredPng(const std::vector<std::uint8_t>& file, CrcFn crc) {
  DecodedPng out;
  static const std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (file.size() < 8 || !std::equal(kSig, kSig + 8, file.begin())) {
    out.problem = "no PNG signature";
    return out;
  }
  std::vector<std::uint8_t> z;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    std::uint32_t len = BigEndian32(&file[at]);
    if (at + 12 + len > file.size()) {
      out.problem = "chunk runs past the end";
      return out;
    }
    std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::uint8_t* data = &file[at + 8];
    if (crc(&file[at + 4], len + 4) != BigEndian32(&file[at + 8 + len])) {
      out.problem = "bad CRC in " + type;
      return out;
    }
    if (type == "IHDR") {
      out.width = static_cast<int>(BigEndian32(data));
      out.height = static_cast<int>(BigEndian32(data + 4));
      out.channels = data[9] == 6 ? 4 : data[9] == 2 ? 3 : 0;
    } else if (type == "IDAT") {
      z.insert(z.end(), data, data + len);
    }
    at += 12 + len;
  }
  std::vector<std::uint8_t> raw;
  std::size_t p = 2;  // zlib header
  for (;;) {
    if (p + 5 > z.size()) {
      out.problem = "truncated deflate stream";
      return out;
    }
    bool last = z[p] & 1;
    if ((z[p] >> 1) != 0) {
      out.problem = "not a stored block";
      return out;
    }
    std::size_t n = z[p + 1] | (z[p + 2] << 8);
    std::size_t nn = z[p + 3] | (z[p + 4] << 8);
    if ((n ^ 0xFFFF) != nn) {
      out.problem = "bad stored block length";
      return out;
    }
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(p + 5), z.begin() + static_cast<std::ptrdiff_t>(p + 5 + n));
    p += 5 + n;
    if (last) break;
  }
  std::size_t row = static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.channels);
  if (raw.size() != (row + 1) * static_cast<std::size_t>(out.height)) {
    out.problem = "image data has the wrong size";
    return out;
  }
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* r = &raw[static_cast<std::size_t>(y) * (row + 1)];
    out.pixels.insert(out.pixels.end(), r + 1, r + 1 + row);
  }
  out.problem.clear();
  // The Adler-32 trailer is checked by the writer's own test.
  return out;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace grapnel::testing
