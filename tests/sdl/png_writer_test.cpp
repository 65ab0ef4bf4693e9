// PNG writer: checksums against known values, and images that read back pixel for pixel.
#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

TEST(PngWriterTest, ChecksumsMatchKnownValues) {
  const char* check = "123456789";
  auto bytes = reinterpret_cast<const std::uint8_t*>(check);
  EXPECT_EQ(Crc32(bytes, 9), 0xCBF43926u);
  EXPECT_EQ(Adler32(reinterpret_cast<const std::uint8_t*>("Wikipedia"), 9), 0x11E60398u);
  // Continuing a checksum gives the checksum of the whole.
  EXPECT_EQ(Crc32(bytes + 4, 5, Crc32(bytes, 4)), Crc32(bytes, 9));
  EXPECT_EQ(Adler32(bytes + 4, 5, Adler32(bytes, 4)), Adler32(bytes, 9));
  // Long input exercises the modulus reduction.
  std::vector<std::uint8_t> ones(100000, 0xFF);
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t v : ones) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriterTest, ImagesReadBackExactly) {
  struct Case {
    int w, h, channels;
  } cases[] = {{1, 1, 3}, {3, 2, 4}, {300, 200, 3}};  // the last needs several stored blocks
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.channels));
    int stride = c.w * c.channels + 5;  // padded rows must be skipped
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride * c.h), 0xEE);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w * c.channels; ++x) pixels[static_cast<std::size_t>(y * stride + x)] = static_cast<std::uint8_t>(x * 7 + y * 13);
    std::vector<std::uint8_t> png = EncodePng(pixels.data(), c.w, c.h, c.channels, stride);
    auto decoded = testing::DecodeStoredPng(png, [](const std::uint8_t* d, std::size_t n) { return Crc32(d, n); });
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.width, c.w);
    EXPECT_EQ(decoded.height, c.h);
    EXPECT_EQ(decoded.channels, c.channels);
    for (int y = 0; y < c.h; ++y)
      ASSERT_EQ(0, std::memcmp(&decoded.pixels[static_cast<std::size_t>(y * c.w * c.channels)],
                               &pixels[static_cast<std::size_t>(y * stride)], static_cast<std::size_t>(c.w * c.channels)));
  }
}

TEST(PngWriterTest, WriteReportsFailures) {
  std::uint8_t px[3] = {1, 2, 3};
  std::string error;
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", px, 1, 1, 3, 3, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
  EXPECT_FALSE(WritePng("/tmp/never.png", px, 0, 1, 3, 3, &error));
}

}  // namespace
}  // namespace grapnel
