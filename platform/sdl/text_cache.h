// TextCache: DejaVu Sans at any pixel size (SDL2_ttf) and rendered lines of text kept as textures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/text_alignment.h"
#include "platform/sdl/picture_raster.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace grapnel {

/// Regular and bold DejaVu Sans, read once into memory and opened per pixel size on demand.
class FontSet {
 public:
  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  /// Reads the font files (TTF_Init must have run). False, with `error`, when none can be read;
  /// text then draws nothing.
  bool Load(std::string* error);
  bool loaded() const;

  /// White text on clear, `line_px` pixels per line (newlines start new lines, aligned by
  /// `align`); `outline` > 0 grows the glyphs that many pixels; `wrap_px` > 0 also breaks lines
  /// between words so none is wider than that. Null for empty text or no font.
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
  };
  using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
  SurfacePtr Render(std::string_view text, int line_px, bool bold, int outline, TextAlignment align,
                    int wrap_px = 0);

  /// The picture rasteriser's text shapes: the glyph coverage of one line.
  bool RenderMask(const std::string& text, int line_px, bool bold, int outline, AlphaMask* out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Textures of rendered text by (text, pixel size, bold, outline, alignment, wrap width). Text is rendered
/// white and tinted when drawn (SDL_SetTextureColorMod), so one texture serves every colour.
/// Entries not used for a while are evicted, and the least recently used go first when the cache
/// is full.
class TextCache {
 public:
  static constexpr std::size_t kMaxEntries = 384;
  /// Frames an entry may go unused before EndFrame drops it.
  static constexpr std::uint64_t kIdleFrames = 600;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  TextCache(SDL_Renderer* renderer, FontSet& fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The texture for the text; null when it draws nothing. Valid until the next EndFrame.
  const Entry* Get(std::string_view text, int line_px, bool bold, int outline, TextAlignment align,
                   int wrap_px = 0);
  /// Counts a frame and evicts idle entries (and the oldest over kMaxEntries).
  void EndFrame();
  std::size_t size() const;
  /// Textures made since the cache was created.
  std::uint64_t made() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace grapnel
