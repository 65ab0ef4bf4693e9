// Text: DejaVu at the asked line height, one texture per key, and eviction of idle entries.
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

/// An offscreen renderer with the game's fonts and an empty cache.
class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl.ok());
    ASSERT_TRUE(fonts.Load(nullptr));
  }
  testing::OffscreenRenderer sdl;
  FontSet fonts;
  TextCache cache{sdl.renderer, fonts};
};

TEST_F(TextCacheTest, RendersAtTheLineHeightAndReusesTextures) {
  for (int px : {12, 24, 48, 96}) {
    const TextCache::Entry* e = cache.Get("Hello", px, true, 0, TextAlignment::Left);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->height, px, px * 0.1 + 1) << px;
  }
  const TextCache::Entry* two_lines = cache.Get("Hello\nthere", 24, true, 0, TextAlignment::Center);
  ASSERT_NE(two_lines, nullptr);
  EXPECT_GT(two_lines->height, 40);
  SDL_Texture* first = cache.Get("Hello", 24, true, 0, TextAlignment::Left)->texture;
  EXPECT_EQ(cache.Get("Hello", 24, true, 0, TextAlignment::Left)->texture, first);
  EXPECT_NE(cache.Get("Hello", 24, true, 2, TextAlignment::Left)->texture, first);  // outlined
  EXPECT_EQ(cache.Get("", 24, true, 0, TextAlignment::Left), nullptr);
  std::uint64_t made = cache.made();
  EXPECT_EQ(cache.size(), 6u);

  // Used every frame, an entry stays; the others go once idle.
  for (std::uint64_t f = 0; f <= TextCache::kIdleFrames + 1; ++f) {
    cache.Get("Hello", 24, true, 0, TextAlignment::Left);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.made(), made);
  // Past the limit, the least recently used go first.
  for (std::size_t i = 0; i < TextCache::kMaxEntries + 10; ++i) cache.Get(std::to_string(i), 16, false, 0, TextAlignment::Left);
  cache.EndFrame();
  EXPECT_EQ(cache.size(), TextCache::kMaxEntries);
}

TEST_F(TextCacheTest, WrapsBetweenWordsWithinTheWidth) {
  const char* line = "Hook the lever to open the exit, then ride the platform";
  const TextCache::Entry* one = cache.Get(line, 24, true, 0, TextAlignment::Center);
  ASSERT_NE(one, nullptr);
  const int width = one->width / 2;
  const TextCache::Entry* wrapped = cache.Get(line, 24, true, 0, TextAlignment::Center, width);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_LE(wrapped->width, width);
  EXPECT_GE(wrapped->height, 2 * one->height);
}

}  // namespace
}  // namespace grapnel
