// Picture rasteriser: a picture's shapes to anti-aliased RGBA pixels, on the CPU.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace grapnel {

struct Picture;

/// RGBA8 pixels, straight (not premultiplied) alpha, top row first, rows packed.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4]; }
  const std::uint8_t* at(int x, int y) const { return const_cast<RgbaImage*>(this)->at(x, y); }
};

/// An 8-bit coverage mask, top row first.
struct AlphaMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

/// Renders a line of text for a text shape: `pixel_height` is the line height, `outline` > 0 asks
/// for the glyphs grown by that many pixels on every side. False when text cannot be drawn.
using TextMaskFunction =
    std::function<bool(const std::string& text, int pixel_height, bool bold, int outline, AlphaMask* out)>;

/// Draws frame `frame` (with the picture's base shapes under it) into `width` x `height` pixels; the
/// picture's box is stretched to fill them. Coverage is exact across each pixel and sampled at
/// several heights within it, so edges are smooth. Text shapes need `text`; without it they are
/// left out.
RgbaImage RasterizePicture(const Picture& picture, int frame, int width, int height, const TextMaskFunction& text = {});

/// A rectangle of pixels: left, top, width, height.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
};

/// Only the `region` of the picture drawn `width` x `height` pixels (mirrored left to right and
/// top to bottom as asked), so a large backdrop is made only where it is seen. The pixels are
/// those of the whole drawing at that place, cut out.
RgbaImage RasterizeRegion(const Picture& picture, int frame, int width, int height, const PixelBox& region, bool flip_x,
                          bool flip_y, const TextMaskFunction& text = {});

/// The image mirrored in place.
void MirrorImage(RgbaImage& image, bool flip_x, bool flip_y);

/// A white image whose alpha is `image`'s alpha blurred over `radius` pixels, `radius` pixels
/// larger on every side (a soft shadow to tint dark).
RgbaImage SoftShadow(const RgbaImage& image, int radius);

}  // namespace grapnel
