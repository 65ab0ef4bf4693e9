// The colour tiles' glyphs, which the code names: every one is a picture of the game, and no two
// colours share one, so the tiles read without hue.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "puzzles/puzzles.h"

namespace grapnel {
namespace {

TEST(GlyphPictures, EveryTileNumberHasItsOwnShippedGlyph) {
  std::ifstream in(GRAPNEL_SOURCE_DIR "/assets/pictures/puzzles.json");
  const nlohmann::json pictures = nlohmann::json::parse(in).at("pictures");
  std::set<std::string> seen;
  for (int number : {0, 1, 2, 3, 5}) {
    const std::string glyph = Puzzles::GlyphFor(number);
    EXPECT_TRUE(pictures.contains(glyph)) << number << ": " << glyph;
    EXPECT_TRUE(seen.insert(glyph).second) << glyph << " is shared";
  }
  EXPECT_STREQ(Puzzles::GlyphFor(4), "");
}

}  // namespace
}  // namespace grapnel
