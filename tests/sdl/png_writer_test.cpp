// PNG writer: images read back pixel for pixel, are compressed, and failures are reported.
#include "platform/sdl/png_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

// The process id keeps test processes running side by side off each other's files. Nothing is
// created here, and the caller removes what it writes.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("grapnel_png_" + std::to_string(::getpid()) + "_" + name);
}

TEST(PngWriterTest, ImagesReadBackExactly) {
  struct Case {
    int w, h, channels;
  } cases[] = {{1, 1, 3}, {3, 2, 4}, {300, 200, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.channels));
    // For the 300-pixel RGB case a row holds 900 bytes of picture and 5 of padding, a stride of
    // 905. The padding keeps the 0xEE fill, so a writer that took it in would shift the rows after
    // the first.
    int stride = c.w * c.channels + 5;  // padded rows must be skipped
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride * c.h), 0xEE);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w * c.channels; ++x) pixels[static_cast<std::size_t>(y * stride + x)] = static_cast<std::uint8_t>(x * 7 + y * 13);
    auto path = TempFile("exact.png");
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), pixels.data(), c.w, c.h, c.channels, stride, &error)) << error;
    auto decoded = testing::ReadPng(path.string());
    // Removed before the checks, so a failed one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(decoded.problem, "");
    EXPECT_EQ(decoded.width, c.w);
    EXPECT_EQ(decoded.height, c.h);
    EXPECT_EQ(decoded.channels, c.channels);
    // Compared row by row because the decoded rows are packed while the source rows are padded.
    for (int y = 0; y < c.h; ++y)
      ASSERT_EQ(0, std::memcmp(&decoded.pixels[static_cast<std::size_t>(y * c.w * c.channels)],
                               &pixels[static_cast<std::size_t>(y * stride)], static_cast<std::size_t>(c.w * c.channels)));
  }
}

TEST(PngWriterTest, AScreenSizedPictureIsCompressed) {
  // Flat areas and smooth gradients, as the game's screens have.
  constexpr int kW = 1280, kH = 720;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kW * kH * 3));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kW + x) * 3)];
      bool panel = x > 400 && x < 880 && y > 200 && y < 520;
      p[0] = panel ? 240 : static_cast<std::uint8_t>(y * 255 / kH);
      p[1] = panel ? 200 : 120;
      p[2] = panel ? 40 : static_cast<std::uint8_t>(255 - y * 255 / kH);
    }
  auto path = TempFile("screen.png");
  std::string error;
  ASSERT_TRUE(WritePng(path.string(), pixels.data(), kW, kH, 3, kW * 3, &error)) << error;
  auto size = std::filesystem::file_size(path);
  std::filesystem::remove(path);
  // The raw picture is 2,764,800 bytes, so the file must stay under 138,240.
  EXPECT_LT(size, pixels.size() / 20) << "written without real compression";
}

TEST(PngWriterTest, WriteReportsFailures) {
  std::uint8_t px[3] = {1, 2, 3};
  std::string error;
  // The folder does not exist, so the file cannot be opened; the error must name the path.
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", px, 1, 1, 3, 3, &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
  auto path = TempFile("never.png");
  // Zero width and an unsupported channel count must be refused without leaving a file, which the
  // last check confirms for both calls.
  EXPECT_FALSE(WritePng(path.string(), px, 0, 1, 3, 3, &error));
  EXPECT_FALSE(WritePng(path.string(), px, 1, 1, 2, 3, &error)) << "two channels are not written";
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace grapnel
