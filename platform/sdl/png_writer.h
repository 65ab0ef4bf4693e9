// PNG writer: RGB or RGBA pixels to a PNG file, with stored (uncompressed) deflate blocks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grapnel {

/// CRC-32 (the PNG and zlib polynomial) of `size` bytes, continuing from `crc` (0 to start).
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
/// Adler-32 of `size` bytes, continuing from `adler` (1 to start).
std::uint32_t Adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

/// The PNG file bytes for `height` rows of `width` pixels of `channels` (3: RGB, 4: RGBA) bytes,
/// rows `stride` bytes apart, top row first.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* pixels, int width, int height, int channels, int stride);

/// Writes EncodePng's bytes to `path`; on failure `error` says why.
bool WritePng(const std::string& path, const std::uint8_t* pixels, int width, int height, int channels, int stride,
              std::string* error);

}  // namespace grapnel
