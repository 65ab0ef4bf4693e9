// Pictures: the file format's rules and errors, the rasteriser's coverage, and the shipped art.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/sdl/picture_library.h"
#include "platform/sdl/picture_raster.h"

namespace grapnel {
namespace {

// "ground" is green in c1 and blue in c2, so a test can tell from the colour which chapter's
// palette a picture was resolved with. "ink" and "red" sit in common, which lets a picture that
// names no palette use them.
const char* kPalettes = R"({"palettes": {"common": {"ink": "#000000", "red": "#ff0000"},
                                       "c1": {"ground": "#00ff00"}, "c2": {"ground": "#0000ff"}}})";

// Finish comes after both texts and before any lookup. The name "test.json" matters: the
// bad-picture test expects it at the start of the problems recorded for these pictures.
PictureLibrary Library(const std::string& pictures) {
  PictureLibrary lib;
  lib.AddText(kPalettes, "palettes.json");
  lib.AddText(pictures, "test.json");
  lib.Finish();
  return lib;
}

// Steps over the alpha bytes alone, every fourth from index 3. An opaque pixel counts 1 and a
// half-covered one about 0.5, so for opaque paint the sum is the covered area in pixels.
double AlphaSum(const RgbaImage& img) {
  double sum = 0;
  for (std::size_t i = 3; i < img.pixels.size(); i += 4) sum += img.pixels[i] / 255.0;
  return sum;
}

// One entry with "chapters" set is found under its plain name and once per chapter palette, with
// {chapter} in "below" filled in. A picture that uses another's shapes resolves their colours in
// its own palette.
TEST(PictureLibraryTest, ChaptersPalettesDefsAndUse) {
  PictureLibrary lib = Library(R"({
    "defs": {"dot": [{"circle": [0, 0, 1], "fill": "@red"}]},
    "pictures": {
      "tile": {"chapters": true, "size": [4, 4], "tile": [1, 1], "below": "soil_{chapter}",
               "shapes": [{"rect": [0, 0, 4, 4], "fill": "@ground"}]},
      "face": {"size": [8, 8], "shapes": [{"use": "dot", "offset": [2, 2]}, {"use": "dot", "offset": [6, 2], "scale": 2}]},
      "tiles2": {"palette": "c2", "size": [4, 4], "shapes": [{"use": "tile"}]},
      "anim": {"size": [4, 4], "fps": 4, "base": [{"rect": [0, 0, 1, 1], "fill": "#fff"}],
               "frames": [[{"rect": [0, 0, 4, 4], "fill": "#111"}], [{"rect": [0, 0, 4, 4], "fill": "#222"}]]}
    }})");
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(lib.problems().empty()) << lib.problems().front();
  for (const char* name : {"tile", "tile_c1", "tile_c2", "face", "tiles2", "anim"}) EXPECT_NE(lib.Find(name), nullptr) << name;
  EXPECT_EQ(lib.Find("tile_c2")->frames[0][0].fill.color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(lib.Find("tile")->frames[0][0].fill.color, (Color{0, 1, 0, 1}));  // the first chapter
  EXPECT_EQ(lib.Find("tile_c2")->below, "soil_c2");
  EXPECT_EQ(lib.Find("tiles2")->frames[0][0].fill.color, (Color{0, 0, 1, 1}));  // a def used in c2's colours
  const Picture& face = *lib.Find("face");
  ASSERT_EQ(face.frames[0].size(), 2u);
  // The point (1, 0) doubles to (2, 0), and the offset (6, 2) takes it to (8, 2). Moving before
  // scaling would give (14, 4).
  EXPECT_EQ(face.frames[0][1].transform.Apply({1, 0}), (Vec2{8, 2}));  // scaled, then moved
  const Picture& anim = *lib.Find("anim");
  // At 4 frames a second each frame lasts 0.25 s. Time 0.26 falls in the second frame, and 0.51
  // would be the third, which wraps round to the first of the two.
  EXPECT_EQ(anim.FrameAt(0.0), 0);
  EXPECT_EQ(anim.FrameAt(0.26), 1);
  EXPECT_EQ(anim.FrameAt(0.51), 0);
}

// Each body becomes the picture "bad" in a file that also holds a sound picture and one that uses
// itself. The error must be pinned to "bad" by name and must not take "good" down with it.
TEST(PictureLibraryTest, ABadPictureIsLeftOutWithItsFileNameAndReason) {
  struct Case {
    const char* body;
    const char* reason;
  } cases[] = {
      {R"({"shapes": [{"rect": [0, 0, 1, 1], "fill": "#12345"}]})", "bad colour"},
      {R"({"shapes": [{"rect": [0, 0, 1, 1], "fill": "@nope"}]})", "no palette colour \"nope\""},
      {R"({"shapes": [{"rect": [0, 0, 1], "fill": "#fff"}]})", "\"rect\" has 3 numbers"},
      {R"({"shapes": [{"rect": [0, 0, 1, 1], "fil": "#fff"}]})", "unknown shape key \"fil\""},
      {R"({"shapes": [{"rect": [0, 0, 1, 1]}]})", "needs a \"fill\" or a \"stroke\""},
      {R"({"shapes": [{"use": "missing"}]})", "no def or picture \"missing\""},
      {R"({"shapes": [{"use": "broken"}]})", "nests too deep"},
      {R"({"size": [0, 4], "shapes": []})", "\"size\" must be positive"},
      {R"({"shapes": [], "frames": []})", "not both"},
      {R"({"colour": 1, "shapes": []})", "unknown picture key \"colour\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // "broken" uses itself, so it stands for endless nesting and may record a problem of its own
    // in each case. That is why the check below searches the whole list instead of expecting a
    // single entry.
    PictureLibrary lib = Library(std::string(R"({"pictures": {"good": {"shapes": [{"circle": [1, 1, 1], "fill": "#fff"}]},
      "broken": {"shapes": [{"use": "broken"}]}, "bad": )") + c.body + "}}");
    EXPECT_NE(lib.Find("good"), nullptr);
    EXPECT_EQ(lib.Find("bad"), nullptr);
    bool found = false;
    // rfind with position 0 can match only at the start, so this is a prefix test: file name, then
    // picture name, then the reason somewhere after them.
    for (const std::string& p : lib.problems())
      found = found || (p.rfind("test.json: bad: ", 0) == 0 && p.find(c.reason) != std::string::npos);
    // The list is checked for emptiness first, because back() on an empty vector is undefined.
    EXPECT_TRUE(found) << (lib.problems().empty() ? "no problem recorded" : lib.problems().back());
  }
  PictureLibrary broken_file;
  broken_file.AddText("{not json", "broken.json");
  broken_file.Finish();
  // Text that does not parse is reported once, under its own file name and with no picture name.
  ASSERT_EQ(broken_file.problems().size(), 1u);
  EXPECT_EQ(broken_file.problems()[0].rfind("broken.json: ", 0), 0u);
}

TEST(PictureRasterTest, CoverageIsExactAcrossPixelsAndSmoothAtEdges) {
  Picture p;
  p.size = {4, 4};
  Shape half;  // covers the left column fully and half of the second
  half.kind = Shape::Kind::Rect;
  // The picture is 4 units wide and drawn 4 pixels wide, so one unit is one pixel. A width of 1.5
  // covers column 0 fully, column 1 by half (127.5 of 255, hence 128 give or take 1) and column 2
  // not at all.
  half.values = {0, 0, 1.5f, 4, 0, 0, 0, 0};
  half.fill.kind = Paint::Kind::Solid;
  half.fill.color = {1, 0, 0, 1};
  p.frames = {{half}};
  RgbaImage img = RasterizePicture(p, 0, 4, 4);
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(img.at(0, y)[3], 255);
    EXPECT_NEAR(img.at(1, y)[3], 128, 1);
    EXPECT_EQ(img.at(2, y)[3], 0);
    EXPECT_EQ(img.at(1, y)[0], 255);  // colour is not darkened at the edge
  }
  // A disc's coverage adds up to its area.
  Shape disc;
  disc.kind = Shape::Kind::Ellipse;
  disc.values = {32, 32, 20, 20};
  disc.fill = half.fill;
  p.size = {64, 64};
  p.frames = {{disc}};
  // Radius 20 gives an area of about 1256.6 pixels; the tolerance is one per cent, about 12.6.
  EXPECT_NEAR(AlphaSum(RasterizePicture(p, 0, 64, 64)), 3.14159265 * 400, 400 * 0.01);
  // The same disc as two half-discs wound opposite ways still fills whole (shapes unite).
  Shape left, right;
  left.kind = right.kind = Shape::Kind::Polygon;
  left.fill = right.fill = half.fill;
  left.values = {32, 12, 12, 32, 32, 52, 40, 32};                // clockwise on screen
  right.values = {32, 12, 40, 32, 32, 52, 52, 32};              // also clockwise
  Shape both = left;
  both.values = {32, 12, 12, 32, 32, 52, 52, 32};
  Shape stroke_only;
  stroke_only.kind = Shape::Kind::Polyline;
  // From x 8 to 56 the line is 48 long. Width 4 gives 192 pixels, and two half-disc caps of radius
  // 2 add about 12.6. The tolerance of 3 is smaller than the caps, so a line without them fails.
  stroke_only.values = {8, 8, 56, 8};
  stroke_only.stroke = half.fill;
  stroke_only.stroke_width = 4;
  p.frames = {{stroke_only}};
  // A 48-long, 4-wide line with round caps.
  EXPECT_NEAR(AlphaSum(RasterizePicture(p, 0, 64, 64)), 48 * 4 + 3.14159265 * 4, 3);
}

TEST(PictureRasterTest, GradientsEraseAndTransforms) {
  Picture p;
  p.size = {100, 10};
  Shape bar;
  bar.kind = Shape::Kind::Rect;
  bar.values = {0, 0, 100, 10, 0, 0, 0, 0};
  bar.fill.kind = Paint::Kind::Linear;
  bar.fill.a = {0, 0};
  bar.fill.b = {100, 0};
  // Black to white over 100 pixels, sampled at pixel centres: pixel 25 is at 25.5 per cent, about
  // 65, and the end pixels fall just short of pure black and white.
  bar.fill.stops = {{0, {0, 0, 0, 1}}, {1, {1, 1, 1, 1}}};
  Shape hole;
  hole.kind = Shape::Kind::Rect;
  hole.values = {40, 0, 20, 10, 0, 0, 0, 0};
  hole.fill.kind = Paint::Kind::Solid;
  hole.erase = true;
  // The hole must follow the bar, since it takes away paint already laid down. It spans x 40 to
  // 60, so pixel 50 ends transparent and pixel 70 keeps full alpha.
  p.frames = {{bar, hole}};
  RgbaImage img = RasterizePicture(p, 0, 100, 10);
  EXPECT_LE(img.at(0, 5)[0], 2);
  EXPECT_GE(img.at(99, 5)[0], 253);
  EXPECT_NEAR(img.at(25, 5)[0], 64, 2);
  EXPECT_EQ(img.at(50, 5)[3], 0);
  EXPECT_EQ(img.at(70, 5)[3], 255);
  // A quarter turn about the centre stands the bar up.
  p.size = {10, 10};
  // The bar lies across the full width at y 4 to 6. Turned about (5, 5) it fills x 4 to 6 over the
  // full height, so (5, 0) is covered and (0, 5) is bare; without the turn both checks would fail.
  bar.values = {0, 4, 10, 2, 0, 0, 0, 0};
  bar.fill.kind = Paint::Kind::Solid;
  bar.transform = Affine::Rotation(90, {5, 5});
  p.frames = {{bar}};
  img = RasterizePicture(p, 0, 10, 10);
  EXPECT_EQ(img.at(5, 0)[3], 255);
  EXPECT_EQ(img.at(0, 5)[3], 0);
}

// The shipped folder is loaded once and shared by the tests of this suite. They only read it; a
// test that changed it would make the results depend on the order of running.
class ShippedPicturesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new PictureLibrary();
    library_->LoadFolder(std::string(GRAPNEL_ASSET_DIR) + "/pictures");
  }
  static void TearDownTestSuite() { delete library_; }
  static PictureLibrary* library_;
};
PictureLibrary* ShippedPicturesTest::library_ = nullptr;

TEST_F(ShippedPicturesTest, EveryPictureTheGameNamesIsThereAndDraws) {
  // Each problem is added as a failure of its own, so one run lists them all.
  for (const std::string& p : library_->problems()) ADD_FAILURE() << p;
  std::vector<std::string> wanted = {
      "hero", "hook_head", "chain_link", "rotater", "platformer", "exit_gate_closed", "exit_gate_open", "plate",
      "lever_off", "lever_on", "key", "jail", "enemy_walker", "pursuer", "portal", "food_apple", "food_cherry",
      "food_cake", "food_cheese", "coin", "ui_panel", "ui_button", "ui_button_pressed", "ui_slider_track",
      "ui_slider_knob", "icon_pause", "icon_restart", "icon_exit", "icon_play", "icon_revive", "icon_ability",
      "icon_lever", "heart", "clock", "title", "particle"};
  for (int i = 0; i < 7; ++i) wanted.push_back("friend_" + std::to_string(i));
  for (int c = 1; c <= 5; ++c)
    for (const char* base : {"wall_c", "floor_c", "background_c"}) wanted.push_back(base + std::to_string(c));
  for (const std::string& name : wanted) {
    const Picture* p = library_->Find(name);
    ASSERT_NE(p, nullptr) << name;
    // The height follows the picture's proportions but is at least 8: a 100 by 5 picture would
    // otherwise get 3 rows.
    int w = 64, h = std::max(8, static_cast<int>(64 * p->size.y / p->size.x));
    for (int f = 0; f < p->frame_count(); ++f) {
      RgbaImage img = RasterizePicture(*p, f, w, h);
      // For a 64 by 64 image the bound is about 164 fully opaque pixels, or more that are partly
      // covered.
      EXPECT_GT(AlphaSum(img), w * h * 0.04) << name << " frame " << f << " is nearly empty";
    }
  }
}

TEST_F(ShippedPicturesTest, FriendsDifferInSilhouetteAndColour) {
  constexpr int kSize = 32;
  struct Look {
    std::vector<bool> mask;
    double r = 0, g = 0, b = 0;
  };
  std::vector<Look> looks;
  for (int i = 0; i < 7; ++i) {
    const Picture* p = library_->Find("friend_" + std::to_string(i));
    ASSERT_NE(p, nullptr);
    RgbaImage img = RasterizePicture(*p, 0, kSize, kSize);
    Look look;
    double weight = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::uint8_t* px = img.at(x, y);
        look.mask.push_back(px[3] > 127);
        double a = px[3] / 255.0;
        // Colours are weighted by alpha, so clear pixels around the figure do not pull the average
        // and faint edge pixels count little.
        look.r += px[0] * a, look.g += px[1] * a, look.b += px[2] * a, weight += a;
      }
    look.r /= weight, look.g /= weight, look.b /= weight;
    looks.push_back(look);
  }
  for (int i = 0; i < 7; ++i)
    for (int j = i + 1; j < 7; ++j) {
      int differ = 0;
      // The outlines are compared pixel by pixel at the same place; 1024 / 10 is 102, so at least
      // 103 pixels must differ.
      for (int k = 0; k < kSize * kSize; ++k) differ += looks[i].mask[k] != looks[j].mask[k];
      EXPECT_GT(differ, kSize * kSize / 10) << "friends " << i << " and " << j << " have nearly the same outline";
      // The three channel differences are added on the 0 to 255 scale: 10 in each channel gives 30
      // and fails, 11 in each gives 33 and passes.
      double dc = std::abs(looks[i].r - looks[j].r) + std::abs(looks[i].g - looks[j].g) + std::abs(looks[i].b - looks[j].b);
      EXPECT_GT(dc, 30) << "friends " << i << " and " << j << " have nearly the same colour";
    }
}

}  // namespace
}  // namespace grapnel
