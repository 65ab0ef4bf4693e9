// PNG writer: RGB or RGBA pixels to a compressed PNG file through libpng.
#pragma once

#include <cstdint>
#include <string>

namespace grapnel {

/// Writes `height` rows of `width` pixels of `channels` (3: RGB, 4: RGBA) bytes, rows `stride`
/// bytes apart, top row first, as a deflate-compressed PNG at `path`. On failure `error` says why
/// (naming the path) and no partial file is left.
bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int channels, int stride,
              std::string* error);

}  // namespace grapnel
