// PictureTextures: SDL textures of the picture library, rasterised on first use at the whole-pixel
// size they are drawn, kept in a bounded cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdl/picture_library.h"
#include "platform/sdl/picture_raster.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace grapnel {

class FontSet;

/// Each picture frame is rasterised at the exact pixel size (and mirroring) it is drawn, so drawing
/// copies pixels instead of stretching them. Large drawings are made in square tiles, only those
/// that are seen. Textures not used lately are dropped once the cache passes its size bound, and
/// the pixels rasterised per frame are bounded too: while a picture is zoomed or scaled smoothly,
/// the size last made stands in (stretched by the caller) when this frame's budget is spent. A
/// name with no picture gets a magenta placeholder and one log line.
class PictureTextures {
 public:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    /// The picture, null for the placeholder.
    const Picture* picture = nullptr;
  };
  /// How a picture is drawn: its whole drawing's size in pixels and its mirroring.
  struct Look {
    int width = 1;
    int height = 1;
    bool flip_x = false;
    bool flip_y = false;
  };

  /// The side of a tile of a large drawing, in pixels.
  static constexpr int kTileSide = 256;
  /// Drawings of more pixels than this are made in tiles (when drawn upright).
  static constexpr std::int64_t kTiledAbovePixels = 2 * kTileSide * kTileSide;
  /// The longest side of a texture that is not tiled; larger ones are made smaller and stretched.
  static constexpr int kMaxTextureSide = 2048;
  /// Texture bytes kept beyond the current frame's own, unless the constructor is given another bound.
  static constexpr std::size_t kMaxCachedBytes = std::size_t{64} << 20;
  /// Pixels rasterised per frame before recently made sizes stand in for new ones. The first
  /// drawing of a picture, and one new texture per frame, are always made.
  static constexpr std::int64_t kRasterPixelsPerFrame = std::int64_t{1} << 17;

  PictureTextures(SDL_Renderer* renderer, FontSet* fonts, std::size_t max_cached_bytes = kMaxCachedBytes);
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  /// Loads the pictures of a folder; problems go to stderr, one line each. Drops every texture.
  void Load(const std::string& folder);
  const PictureLibrary& library() const { return library_; }

  /// The picture's frame at `seconds` of its animation, drawn as `look` asks. Never has a null
  /// picture pointer for a known name; unknown names give the placeholder. The texture may be of
  /// another size than asked (a stand-in, or a capped one): draw it into the rectangle wanted.
  /// Valid until EndFrame.
  const Texture& Get(std::string_view name, double seconds, const Look& look);
  /// A soft shadow of the same drawing (white; tint it), `margin` pixels larger on each side.
  const Texture& Shadow(std::string_view name, double seconds, const Look& look, int* margin);

  /// For a tiled drawing: the size whose tiles to draw for the pixels `visible` (in the wanted
  /// drawing's own pixels). That is `look`'s size, or the size last drawn while the new one's
  /// tiles are still being made within the per-frame budget.
  Look TiledSize(std::string_view name, double seconds, const Look& look, const PixelBox& visible);
  /// Tile (`column`, `row`) of the drawing `look`, made now when it is missing; null for an
  /// unknown name or a tile outside the drawing. Valid until EndFrame.
  const Texture* Tile(std::string_view name, double seconds, const Look& look, int column, int row);

  /// Ends a frame: evicts the least recently used textures beyond the cache's bound and renews the
  /// rasterising budget.
  void EndFrame();

  /// Textures made so far, the milliseconds spent rasterising them, and the bytes held now.
  std::uint64_t made() const { return made_; }
  double raster_ms() const { return raster_ms_; }
  std::size_t cached_bytes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  PictureLibrary library_;
  std::size_t max_cached_bytes_;
  std::uint64_t made_ = 0;
  double raster_ms_ = 0;
};

}  // namespace grapnel
