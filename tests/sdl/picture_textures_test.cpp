// Picture textures: regions and mirrors of a drawing match the whole drawing, textures are made at
// the exact size asked and reused, tiles cover a large drawing, and the cache and the per-frame
// rasterising budget hold their bounds.
#include "platform/sdl/picture_textures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine.h"
#include "platform/sdl/picture_raster.h"
#include "platform/sdl/sdl_render_backend.h"
#include "platform/sdl/view_geometry.h"
#include "tests/platform/test_scene.h"
#include "tests/sdl/demo_scene.h"
#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

using Look = PictureTextures::Look;

/// An uneven picture (a gradient, a disc off centre, a stroke), so a wrong place or mirror shows.
Picture Sample() {
  Picture p;
  p.name = "sample";
  p.size = {40, 30};
  Shape sky;
  sky.kind = Shape::Kind::Rect;
  sky.values = {0, 0, 40, 30, 0, 0, 0, 0};
  sky.fill.kind = Paint::Kind::Linear;
  sky.fill.a = {0, 0};
  // The gradient slopes towards (40, 10), so the colour changes along both axes and a mirror in
  // either direction shows.
  sky.fill.b = {40, 10};
  sky.fill.stops = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
  Shape disc;
  disc.kind = Shape::Kind::Ellipse;
  // The centre (12, 10) is off both middle lines of the 40 by 30 picture, and the radii differ.
  disc.values = {12, 10, 7, 5};
  disc.fill.kind = Paint::Kind::Solid;
  disc.fill.color = {1, 1, 0, 1};
  disc.stroke.kind = Paint::Kind::Solid;
  disc.stroke.color = {0, 0, 0, 1};
  disc.stroke_width = 1.5f;
  p.frames = {{sky, disc}};
  return p;
}

// Gives the largest difference in any channel between part and the window of whole whose corner is
// (left, top). The window must lie inside whole, as no bounds are checked here.
int MaxDifference(const RgbaImage& part, const RgbaImage& whole, int left, int top) {
  int worst = 0;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(part.at(x, y)[k] - whole.at(left + x, top + y)[k]));
  return worst;
}

TEST(PictureRegionTest, ARegionIsThatPartOfTheWholeDrawingMirroredAsAsked) {
  Picture p = Sample();
  constexpr int kW = 203, kH = 151;  // odd sizes: nothing lines up by chance
  // The boxes cover the whole drawing, an inner part, and parts that end exactly on its edges: 150
  // + 53 is 203, and both 100 + 51 and 80 + 71 are 151.
  struct Case {
    PixelBox region;
    bool flip_x, flip_y;
  } cases[] = {{{0, 0, kW, kH}, true, false}, {{0, 0, kW, kH}, false, true},  {{37, 11, 64, 90}, false, false},
               {{150, 100, 53, 51}, true, false}, {{5, 80, 100, 71}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.region.x) + "," + std::to_string(c.region.y) + (c.flip_x ? " flip x" : "") +
                 (c.flip_y ? " flip y" : ""));
    RgbaImage whole = RasterizePicture(p, 0, kW, kH);
    // The whole drawing is mirrored before the comparison, so a region is counted in the mirrored
    // image. Under flip x, region column 150 is column 203 - 1 - 150 = 52 of the plain drawing.
    MirrorImage(whole, c.flip_x, c.flip_y);
    RgbaImage part = RasterizeRegion(p, 0, kW, kH, c.region, c.flip_x, c.flip_y);
    ASSERT_EQ(part.width, c.region.width);
    ASSERT_EQ(part.height, c.region.height);
    // A difference of 2 in 255 leaves room for rounding, as the region and the whole are
    // rasterised separately.
    EXPECT_LE(MaxDifference(part, whole, c.region.x, c.region.y), 2);
  }
}

class PictureTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sdl_.ok());
    textures_ = std::make_unique<PictureTextures>(sdl_.renderer, nullptr);
    textures_->Load(GRAPNEL_ASSET_DIR "/pictures");
    // An unknown name gets a placeholder texture rather than an error, so without this check the
    // tests could pass or fail on the wrong picture.
    ASSERT_NE(textures_->library().Find(kName), nullptr);
  }
  static constexpr const char* kName = "coin";
  // Declared before textures_ so that it is destroyed after it: the textures must go while their
  // renderer still exists.
  testing::OffscreenRenderer sdl_;
  std::unique_ptr<PictureTextures> textures_;
};

TEST_F(PictureTexturesTest, MadeAtTheExactSizeAndMirroringAskedAndReused) {
  PictureTextures& t = *textures_;
  // The reference is read only until the first EndFrame below; do not lean on it after that, as
  // the cache may drop textures.
  const auto& a = t.Get(kName, 0, {65, 37});
  EXPECT_EQ(a.width, 65);
  EXPECT_EQ(a.height, 37);
  std::uint64_t made = t.made();
  EXPECT_EQ(t.Get(kName, 0, {65, 37}).texture, a.texture) << "the same drawing is made once";
  EXPECT_EQ(t.made(), made);
  const auto& mirrored = t.Get(kName, 0, {65, 37, true, false});
  EXPECT_NE(mirrored.texture, a.texture) << "a mirrored drawing is a texture of its own";
  t.EndFrame();
  const auto& b = t.Get(kName, 0, {66, 37});
  EXPECT_EQ(b.width, 66) << "one pixel more is another texture";
  t.EndFrame();
  // Both sides shrink by the same factor: 8192 cut to 2048 is a quarter, and a quarter of 100 is
  // 25.
  const auto& capped = t.Get(kName, 0, {8192, 100});
  EXPECT_EQ(capped.width, PictureTextures::kMaxTextureSide) << "a whole texture keeps within the side limit";
  EXPECT_EQ(capped.height, 25) << "and keeps its shape";
  const auto& unknown = t.Get("no such picture", 0, {10, 10});
  EXPECT_NE(unknown.texture, nullptr);
  EXPECT_EQ(unknown.picture, nullptr) << "the placeholder";
}

TEST_F(PictureTexturesTest, NewSizesBeyondTheFrameBudgetWaitForTheNextFrame) {
  PictureTextures& t = *textures_;
  ASSERT_EQ(t.Get(kName, 0, {100, 100}).width, 100) << "a first drawing is always made";
  t.EndFrame();
  // Spend the frame's budget on another picture, then zoom the coin a little.
  ASSERT_EQ(t.Get("background_c1", 0, {600, 400}).width, 600);
  // This size is new but the picture has been drawn before, so it can wait: the 100 by 100 texture
  // is returned, and the caller has to stretch it. EndFrame then opens a new budget.
  const auto& standin = t.Get(kName, 0, {101, 101});
  EXPECT_EQ(standin.width, 100) << "the size made last stands in";
  t.EndFrame();
  EXPECT_EQ(t.Get(kName, 0, {101, 101}).width, 101) << "made once a frame has budget";
  // A picture never drawn is made whatever the budget.
  t.EndFrame();
  // Uses up the new frame's budget again, so that the key, with no earlier size to stand in, has
  // to be made beyond it.
  t.Get("background_c1", 0, {601, 400});
  EXPECT_EQ(t.Get("key", 0, {90, 90}).width, 90);
}

TEST_F(PictureTexturesTest, TilesCoverALargeDrawingAndNewSizesSwitchOnceTheirTilesAreMade) {
  PictureTextures& t = *textures_;
  const char* backdrop = "background_c1";
  constexpr int kSide = PictureTextures::kTileSide;
  // Three full tiles and 10 pixels across, two full tiles and 1 pixel down: 4 columns by 3 rows,
  // with the last tile 10 by 1. Column 4 is therefore the first one outside.
  Look look{3 * kSide + 10, 2 * kSide + 1};
  PixelBox all{0, 0, look.width, look.height};
  EXPECT_EQ(t.TiledSize(backdrop, 0, look, all).width, look.width) << "a first drawing is drawn at its size";
  const auto* corner = t.Tile(backdrop, 0, look, 3, 2);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->width, 10) << "edge tiles are cut to the drawing";
  EXPECT_EQ(corner->height, 1);
  EXPECT_EQ(t.Tile(backdrop, 0, look, 4, 0), nullptr);
  // Fills in the complete old size, which is what stands in while the zoomed one is made.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) ASSERT_NE(t.Tile(backdrop, 0, look, c, r), nullptr);
  t.EndFrame();

  // Zoomed: the whole new drawing is more than a frame's budget, so it is made over frames.
  Look zoomed{look.width + 40, look.height + 20};
  PixelBox seen{0, 0, zoomed.width, zoomed.height};
  std::int64_t pixels = static_cast<std::int64_t>(zoomed.width) * zoomed.height;
  ASSERT_GT(pixels, PictureTextures::kRasterPixelsPerFrame);
  int frames = 0;
  // TiledSize is asked once per frame and keeps reporting the old size until the tiles over the
  // seen box are ready. Changing over earlier would leave gaps in the backdrop.
  while (t.TiledSize(backdrop, 0, zoomed, seen).width != zoomed.width) {
    ++frames;
    t.EndFrame();
    ASSERT_LT(frames, 100);
  }
  EXPECT_GT(frames, 0) << "the old size stood in meanwhile";
  // The division rounds down, so the extra one covers the last part-filled frame: two and a half
  // budgets of pixels may take 3 frames.
  EXPECT_LE(frames, pixels / PictureTextures::kRasterPixelsPerFrame + 1);
}

TEST_F(PictureTexturesTest, TheCacheDropsTheLeastRecentlyUsedBeyondItsBound) {
  // At four bytes a pixel the 64 by 64 texture takes 16,384 bytes and the largest size below
  // 55,600, so the bound holds the small one and about three of the latest sizes.
  constexpr std::size_t kBound = 200 * 1000;
  PictureTextures t(sdl_.renderer, nullptr, kBound);
  t.Load(GRAPNEL_ASSET_DIR "/pictures");
  SDL_Texture* kept = t.Get(kName, 0, {64, 64}).texture;
  // Every frame draws one new size, as a long zoom does.
  for (int i = 0; i < 40; ++i) {
    t.Get(kName, 0, {64, 64});  // used every frame: never dropped
    t.Get(kName, 0, {100 + i, 100});
    t.EndFrame();
    ASSERT_LE(t.cached_bytes(), kBound);
  }
  std::uint64_t made = t.made();
  EXPECT_EQ(t.Get(kName, 0, {64, 64}).texture, kept);
  // 139 is the last width of the loop, 100 + 39. Neither this call nor the one before may raise
  // made().
  EXPECT_EQ(t.Get(kName, 0, {139, 100}).width, 139) << "the latest sizes stay";
  EXPECT_EQ(t.made(), made);
  t.EndFrame();
  t.Get(kName, 0, {100, 100});
  EXPECT_EQ(t.made(), made + 1) << "the oldest size was dropped and is made again";
}

TEST(PictureDrawingTest, ABackdropIsMadeOnlyWhereSeenAndSteadyFramesMakeNothing) {
  constexpr int kW = 320, kH = 180;
  testing::OffscreenRenderer sdl(kW, kH);
  ASSERT_TRUE(sdl.ok());
  for (int quality = 0; quality <= 2; ++quality) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    auto engine = testing::MakeEngine();
    engine->app.quality_level = quality;
    testing::BuildDemoScene(*engine);
    // A backdrop eight times the view each way, as a level's painted background is.
    constexpr float kBackdropScale = 8;
    testing::AddSprite(engine->scene(), "background_c1", {0, 0}, {11 * 16.0f / 9 * kBackdropScale, 11 * kBackdropScale},
                       -200);
    testing::RunFrames(*engine, 3, 1.0f / 60);
    SdlRenderBackend backend(sdl.renderer, GRAPNEL_ASSET_DIR "/pictures");
    backend.SetView(ViewGeometry::For(kW, kH, kW, kH));
    backend.RenderFrame(*engine);
    // The full backdrop would be 2560 by 1440 pixels, about 14.7 MB. The view is a 64th of that
    // area, so an eighth leaves room for tiles that stick out past the view and for the scene's
    // other pictures.
    const std::size_t whole_backdrop = static_cast<std::size_t>(kW * kBackdropScale) * (kH * kBackdropScale) * 4;
    EXPECT_LT(backend.pictures().cached_bytes(), whole_backdrop / 8) << "only the tiles over the view are made";
    // Sizes past the first frame's budget are made in the frames after it; then nothing more is.
    constexpr int kSettleFrames = 30;
    std::uint64_t made = 0;
    int frames = 0;
    // The scene is not stepped here, so the same drawings are asked for each time. The loop ends
    // at the first frame that makes nothing; if that never comes, frames reaches kSettleFrames
    // fails the check below.
    do {
      made = backend.pictures().made();
      backend.RenderFrame(*engine);
    } while (backend.pictures().made() != made && ++frames < kSettleFrames);
    EXPECT_LT(frames, kSettleFrames) << "the same frame again is drawn from the textures made";
  }
}

}  // namespace
}  // namespace grapnel
