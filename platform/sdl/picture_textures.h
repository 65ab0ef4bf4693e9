// PictureTextures: SDL textures of the picture library, rasterised on first use at the size drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/picture_library.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace grapnel {

class FontSet;

/// Each picture frame is rasterised once per size step (steps of a half octave), so a picture stays
/// crisp at 720p, 1080p and on high-DPI screens without being redrawn every frame. A name with no
/// picture gets a magenta placeholder and one log line.
class PictureTextures {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// Texture pixels per picture unit.
    float scale = 1;
    /// The picture, null for the placeholder.
    const Picture* picture = nullptr;
  };

  PictureTextures(SDL_Renderer* renderer, FontSet* fonts);
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  /// Loads the pictures of a folder; problems go to stderr, one line each.
  void Load(const std::string& folder);
  const PictureLibrary& library() const { return library_; }

  /// The picture's frame at `seconds` of its animation, rasterised at `pixels_per_unit` or the next
  /// size step above it. Never null: unknown names give the placeholder.
  const Texture& Get(std::string_view name, double seconds, float pixels_per_unit);
  /// A soft shadow of the same frame (white; tint it), `margin` texture pixels larger on each side.
  const Texture& Shadow(std::string_view name, double seconds, float pixels_per_unit, int* margin);

  /// Textures made so far, and the milliseconds spent rasterising them.
  std::uint64_t made() const { return made_; }
  double raster_ms() const { return raster_ms_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PictureLibrary library_;
  std::uint64_t made_ = 0;
  double raster_ms_ = 0;
};

/// The size step for a wanted scale: the next power of 2^(1/2) at or above it, within limits.
float PictureScaleStep(float pixels_per_unit);

}  // namespace grapnel
