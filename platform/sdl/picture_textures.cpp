// PictureTextures: pictures rasterised per drawn size and mirroring, tiles of large drawings, soft
// shadows, the placeholder, and the bounded cache that holds them.
#include "platform/sdl/picture_textures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/sdl/text_cache.h"

namespace grapnel {
namespace {

/// Shadow blur as a fraction of the shorter side of the drawing.
constexpr float kShadowBlur = 0.06f;
constexpr int kPlaceholderSize = 32;
constexpr int kPlaceholderCheck = 8;
// Size of one RGBA32 or ARGB8888 pixel, used to weigh each texture against the cache bound.
constexpr std::size_t kBytesPerPixel = 4;
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// The value is packed into the key flags by Flags, so the three kinds of texture share one map
// without colliding.
enum class Kind : std::uint8_t { Whole, Shadow, Tile };

// The mirroring takes the two low bits and the kind the bits above them: a tile mirrored left to
// right gives 2 << 2 | 1 = 9, a shadow mirrored both ways 1 << 2 | 1 | 2 = 7.
std::uint8_t Flags(Kind kind, const PictureTextures::Look& look) {
  return static_cast<std::uint8_t>(static_cast<int>(kind) << 2 | (look.flip_x ? 1 : 0) | (look.flip_y ? 2 : 0));
}

/// One texture: a picture's frame at a size and mirroring, whole, as a shadow, or one tile.
struct Key {
  // Not owned: it comes from the library, so Load must empty the maps before it replaces the
  // library. EndFrame also reads the picture's name through it.
  const Picture* picture = nullptr;
  int frame = 0;
  int width = 0;
  int height = 0;
  /// Row-major tile index of a tiled drawing; -1 otherwise.
  int tile = -1;
  // Kind and mirroring, packed by Flags.
  std::uint8_t flags = 0;
  friend bool operator==(const Key&, const Key&) = default;
};

/// The same picture frame, kind and mirroring at any size: what a stand-in may replace.
struct Variant {
  const Picture* picture = nullptr;
  int frame = 0;
  std::uint8_t flags = 0;
  friend bool operator==(const Variant&, const Variant&) = default;
};

// Folds one more value into a running hash. The result depends on the order of the values, so 10 x
// 20 and 20 x 10 are not bound to collide.
std::size_t Mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

struct KeyHash {
  // Has to draw on nothing outside the compared fields, so that equal keys hash alike.
  std::size_t operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.picture);
    for (int v : {k.frame, k.width, k.height, k.tile, static_cast<int>(k.flags)}) h = Mix(h, static_cast<std::size_t>(v));
    return h;
  }
};

struct VariantHash {
  std::size_t operator()(const Variant& v) const {
    return Mix(Mix(std::hash<const void*>()(v.picture), static_cast<std::size_t>(v.frame)), v.flags);
  }
};

// Makes a static texture from packed RGBA pixels. Null when SDL cannot create it; Insert stores
// that null, which is why the places that destroy textures test for it.
SDL_Texture* Upload(SDL_Renderer* renderer, const RgbaImage& image) {
  // The renderer's own layout: the software renderer then blends with its fast blitters instead
  // of swizzling every pixel.
  SDL_Texture* t = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!t) return nullptr;
  std::vector<std::uint8_t> native(image.pixels.size());
  // RGBA32 names the byte order R, G, B, A on any machine, matching RgbaImage, while ARGB8888 is a
  // packed 32-bit value whose byte order follows the machine. SDL does the reordering, so no byte
  // order is assumed here.
  SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), image.width * 4,
                    kTextureFormat, native.data(), image.width * 4);
  SDL_UpdateTexture(t, nullptr, native.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Drawn at the size it was made, a texture is copied; the renderer picks linear filtering for
  // the stand-ins that are stretched.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
  return t;
}

// Division rounded up: 600 pixels give (600 + 255) / 256 = 3 tiles, 512 give exactly 2, and 0
// gives none.
int TilesAcross(int pixels) { return (pixels + PictureTextures::kTileSide - 1) / PictureTextures::kTileSide; }

}  // namespace

struct PictureTextures::Impl {
  struct Entry {
    Texture texture;
    std::size_t bytes = 0;
    // Value of the frame counter when the texture was last found or made; EndFrame evicts by it.
    std::uint64_t used = 0;
    // Pixels a shadow extends past the drawing on each side, 0 for other kinds. Kept here so that
    // a cached shadow can report it again.
    int margin = 0;
  };

  SDL_Renderer* renderer;
  FontSet* fonts;
  // Get, Shadow and Tile hand out references into this map. An unordered_map keeps its elements in
  // place when it grows, so they stay valid until EndFrame erases the entry or Load clears the
  // map.
  std::unordered_map<Key, Entry, KeyHash> textures;
  /// The size each variant was last made at: the stand-in while a new size waits for budget.
  std::unordered_map<Variant, Look, VariantHash> latest;
  // Sum of the entries' bytes; the placeholder is not counted.
  std::size_t bytes = 0;
  // Counts EndFrame calls. It is unrelated to the animation frame held in Key and Variant.
  std::uint64_t frame = 0;
  // Pixels made since the last EndFrame, set against kRasterPixelsPerFrame.
  std::int64_t spent = 0;
  Texture placeholder;
  // Names already logged as missing. Clear leaves it alone, so a name is logged once in the life
  // of the object, even across Load. The transparent comparator lets a string_view be looked up
  // without building a string.
  std::set<std::string, std::less<>> reported;
  TextMaskFunction text;

  Impl(SDL_Renderer* r, FontSet* f) : renderer(r), fonts(f) {
    // Returning false makes the rasteriser leave text shapes out, so a null or unloaded font set
    // still gives pictures. The font set is captured by pointer and must outlive this object.
    text = [f](const std::string& s, int px, bool bold, int outline, AlphaMask* out) {
      return f && f->loaded() && f->RenderMask(s, px, bold, outline, out);
    };
  }

  ~Impl() {
    // Clear covers the map alone; the placeholder lives outside it and is destroyed separately.
    Clear();
    if (placeholder.texture) SDL_DestroyTexture(placeholder.texture);
  }

  void Clear() {
    for (auto& [k, e] : textures)
      if (e.texture.texture) SDL_DestroyTexture(e.texture.texture);
    textures.clear();
    latest.clear();
    bytes = 0;
  }

  /// The cached texture, marked as used this frame; null when absent.
  Entry* Find(const Key& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return nullptr;
    // This stamp shields the texture from eviction at the end of the current frame, so even a mere
    // check for presence keeps it alive.
    it->second.used = frame;
    return &it->second;
  }

  // Uploads the image, stores it and charges it to both the cache size and the frame's budget. The
  // key must be absent, as the callers ensure with Find: the assignment would overwrite an older
  // entry without destroying its texture.
  Entry& Insert(const Key& key, const RgbaImage& image, const Picture* picture, int margin) {
    Entry e;
    e.texture.texture = Upload(renderer, image);
    e.texture.width = image.width;
    e.texture.height = image.height;
    e.texture.picture = picture;
    e.bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * kBytesPerPixel;
    e.used = frame;
    e.margin = margin;
    bytes += e.bytes;
    // Charged by the image's real size, so a shadow costs its margin too.
    spent += static_cast<std::int64_t>(image.width) * image.height;
    return textures[key] = e;
  }

  /// Whether making `pixels` more now would pass this frame's budget (the first texture of a
  /// frame never does).
  bool OverBudget(std::int64_t pixels) const { return spent > 0 && spent + pixels > kRasterPixelsPerFrame; }

  /// The last size made of the variant, when its texture is still cached and another size is wanted.
  Entry* StandIn(const Variant& v, const Key& wanted) {
    // The remembered size may outlive its texture, since eviction does not touch `latest`; the
    // final Find then returns null and the caller makes the new size.
    auto it = latest.find(v);
    if (it == latest.end()) return nullptr;
    Key key = wanted;
    key.width = it->second.width;
    key.height = it->second.height;
    // An equal key means the wanted size was itself the last one made. The callers have already
    // failed to find it, so there is nothing to stand in.
    return key == wanted ? nullptr : Find(key);
  }

  const Texture& Placeholder(std::string_view name) {
    if (!reported.count(name)) {
      reported.insert(std::string(name));
      std::cerr << "grapnel: no picture named \"" << name << "\"; drawing a placeholder\n";
    }
    if (!placeholder.texture) {
      RgbaImage img;
      img.width = img.height = kPlaceholderSize;
      img.pixels.resize(kPlaceholderSize * kPlaceholderSize * 4);
      for (int y = 0; y < kPlaceholderSize; ++y)
        for (int x = 0; x < kPlaceholderSize; ++x) {
          // Checks of 8 pixels: (0, 0) sums to 0 and is magenta, (8, 0) sums to 1 and is dark, (8,
          // 8) sums to 2 and is magenta again.
          bool on = ((x / kPlaceholderCheck) + (y / kPlaceholderCheck)) % 2 == 0;
          std::uint8_t* p = img.at(x, y);
          p[0] = on ? 255 : 40;
          p[1] = 0;
          p[2] = on ? 255 : 40;
          p[3] = 255;
        }
      // Made once and kept outside the map, so it costs no budget and cannot be evicted.
      placeholder.texture = Upload(renderer, img);
      placeholder.width = placeholder.height = kPlaceholderSize;
    }
    return placeholder;
  }
};

PictureTextures::PictureTextures(SDL_Renderer* renderer, FontSet* fonts, std::size_t max_cached_bytes)
    : impl_(std::make_unique<Impl>(renderer, fonts)), max_cached_bytes_(max_cached_bytes) {}
// Defined here because unique_ptr needs the complete Impl to delete it. The renderer must still
// exist at that point, as the textures are destroyed through it.
PictureTextures::~PictureTextures() = default;

void PictureTextures::Load(const std::string& folder) {
  // Must come before the library is replaced, because the cached keys and textures point at its
  // pictures.
  impl_->Clear();
  library_ = PictureLibrary();
  if (!library_.LoadFolder(folder)) std::cerr << "grapnel: no pictures in " << folder << "\n";
  for (const std::string& problem : library_.problems()) std::cerr << "grapnel: pictures: " << problem << "\n";
}

std::size_t PictureTextures::cached_bytes() const { return impl_->bytes; }

namespace {

/// A whole texture's size: at least a pixel, and within the longest side allowed, keeping the shape.
PictureTextures::Look Capped(PictureTextures::Look look) {
  look.width = std::max(1, look.width);
  look.height = std::max(1, look.height);
  int longest = std::max(look.width, look.height);
  if (longest > PictureTextures::kMaxTextureSide) {
    // One factor for both sides keeps the shape: 4096 x 1000 has k = 0.5 and becomes 2048 x 500. A
    // 10000 x 1 strip would round to a height of 0, hence the lower bound of 1 below.
    double k = static_cast<double>(PictureTextures::kMaxTextureSide) / longest;
    look.width = std::max(1, static_cast<int>(std::lround(look.width * k)));
    look.height = std::max(1, static_cast<int>(std::lround(look.height * k)));
  }
  return look;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

const PictureTextures::Texture& PictureTextures::Get(std::string_view name, double seconds, const Look& wanted) {
  const Picture* picture = library_.Find(name);
  if (!picture) return impl_->Placeholder(name);
  Look look = Capped(wanted);
  int frame = picture->FrameAt(seconds);
  std::uint8_t flags = Flags(Kind::Whole, look);
  // Built from the capped size, so all requests that cap to the same size share one texture.
  Key key{picture, frame, look.width, look.height, -1, flags};
  if (Impl::Entry* e = impl_->Find(key)) return e->texture;
  Variant variant{picture, frame, flags};
  if (impl_->OverBudget(static_cast<std::int64_t>(look.width) * look.height))
    if (Impl::Entry* e = impl_->StandIn(variant, key)) return e->texture;

  auto started = std::chrono::steady_clock::now();
  RgbaImage image = RasterizeRegion(*picture, frame, look.width, look.height, {0, 0, look.width, look.height},
                                    look.flip_x, look.flip_y, impl_->text);
  Impl::Entry& e = impl_->Insert(key, image, picture, 0);
  // Recorded after each new texture, so that a later size has this one to fall back on.
  impl_->latest[variant] = look;
  raster_ms_ += MillisecondsSince(started);
  ++made_;
  return e.texture;
}

const PictureTextures::Texture& PictureTextures::Shadow(std::string_view name, double seconds, const Look& wanted,
                                                        int* margin) {
  *margin = 0;
  const Picture* picture = library_.Find(name);
  if (!picture) return impl_->Placeholder(name);
  Look look = Capped(wanted);
  int frame = picture->FrameAt(seconds);
  std::uint8_t flags = Flags(Kind::Shadow, look);
  Key key{picture, frame, look.width, look.height, -1, flags};
  Impl::Entry* found = impl_->Find(key);
  Variant variant{picture, frame, flags};
  // The estimate leaves out the blur margin, which Insert charges afterwards.
  if (!found && impl_->OverBudget(static_cast<std::int64_t>(look.width) * look.height))
    found = impl_->StandIn(variant, key);
  if (found) {
    *margin = found->margin;
    return found->texture;
  }
  auto started = std::chrono::steady_clock::now();
  RgbaImage image = RasterizeRegion(*picture, frame, look.width, look.height, {0, 0, look.width, look.height},
                                    look.flip_x, look.flip_y, impl_->text);
  // The blur scales with the drawing: 100 x 50 gives 50 * 0.06 = 3, so the texture is 106 x 56.
  // Tiny drawings still get a radius of 1.
  int radius = std::max(1, static_cast<int>(std::lround(std::min(look.width, look.height) * kShadowBlur)));
  Impl::Entry& e = impl_->Insert(key, SoftShadow(image, radius), picture, radius);
  impl_->latest[variant] = look;
  raster_ms_ += MillisecondsSince(started);
  ++made_;
  *margin = radius;
  return e.texture;
}

// Keeps one drawing from mixing tiles of two sizes: the old size is returned until every visible
// tile of the new one is cached, and the switch then happens at once.
PictureTextures::Look PictureTextures::TiledSize(std::string_view name, double seconds, const Look& look,
                                                 const PixelBox& visible) {
  const Picture* picture = library_.Find(name);
  if (!picture || look.width <= 0 || look.height <= 0) return look;
  int frame = picture->FrameAt(seconds);
  std::uint8_t flags = Flags(Kind::Tile, look);
  Variant variant{picture, frame, flags};
  int columns = TilesAcross(look.width), rows = TilesAcross(look.height);
  // First and last visible tile, both inclusive and clamped to the drawing. For x = 300 and width
  // = 400, the columns run from 300 / 256 = 1 to 699 / 256 = 2.
  int c0 = std::max(0, visible.x / kTileSide), r0 = std::max(0, visible.y / kTileSide);
  int c1 = std::min(columns - 1, (visible.x + visible.width - 1) / kTileSide);
  int r1 = std::min(rows - 1, (visible.y + visible.height - 1) / kTileSide);
  auto it = impl_->latest.find(variant);
  // With no earlier size, or the same one, there is nothing to wait with: the look is accepted and
  // Tile makes what is missing, without a budget check.
  bool other_size = it != impl_->latest.end() &&
                    (it->second.width != look.width || it->second.height != look.height);
  if (other_size) {
    // Make the new size's tiles within the budget; its stand-in is drawn until they are all there.
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        if (impl_->Find({picture, frame, look.width, look.height, r * columns + c, flags})) continue;
        int w = std::min(kTileSide, look.width - c * kTileSide), h = std::min(kTileSide, look.height - r * kTileSide);
        // Tiles made so far stay cached, so the next call carries on from them. The budget of
        // 131072 pixels holds two full tiles of 65536, so 12 missing tiles take six frames if
        // nothing else is rasterised. The iterator is still valid, as Tile does not change
        // `latest`.
        if (impl_->OverBudget(static_cast<std::int64_t>(w) * h)) return it->second;
        Tile(name, seconds, look, c, r);
      }
  }
  impl_->latest[variant] = look;
  return look;
}

// Does not check the budget itself, but Insert charges it, which is how the loop in TiledSize sees
// it run out.
const PictureTextures::Texture* PictureTextures::Tile(std::string_view name, double seconds, const Look& look,
                                                      int column, int row) {
  const Picture* picture = library_.Find(name);
  if (!picture) return nullptr;
  int columns = TilesAcross(look.width), rows = TilesAcross(look.height);
  if (column < 0 || row < 0 || column >= columns || row >= rows) return nullptr;
  int frame = picture->FrameAt(seconds);
  // The index must be computed as in TiledSize, or the tiles made ahead there would not be found.
  // In a drawing 3 tiles wide, column 1 of row 2 is 2 * 3 + 1 = 7.
  Key key{picture, frame, look.width, look.height, row * columns + column, Flags(Kind::Tile, look)};
  if (Impl::Entry* e = impl_->Find(key)) return &e->texture;
  auto started = std::chrono::steady_clock::now();
  // The last column and row may be narrower: at a width of 600, column 2 starts at 512 and is 88
  // pixels wide.
  PixelBox region{column * kTileSide, row * kTileSide, std::min(kTileSide, look.width - column * kTileSide),
                  std::min(kTileSide, look.height - row * kTileSide)};
  RgbaImage image = RasterizeRegion(*picture, frame, look.width, look.height, region, look.flip_x, look.flip_y,
                                    impl_->text);
  Impl::Entry& e = impl_->Insert(key, image, picture, 0);
  raster_ms_ += MillisecondsSince(started);
  ++made_;
  return &e.texture;
}

void PictureTextures::EndFrame() {
  Impl& m = *impl_;
  if (m.bytes > max_cached_bytes_) {
    // Oldest first; what this frame drew stays, whatever it weighs.
    std::vector<std::pair<std::uint64_t, Key>> idle;
    // Keys are copied out, so erasing from the map below does not disturb the walk over the sorted
    // list.
    for (const auto& [key, e] : m.textures)
      if (e.used < m.frame) idle.push_back({e.used, key});
    // Ties are broken by what the texture shows, so the same frames evict the same textures.
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
      const Key &x = a.second, &y = b.second;
      if (a.first != b.first) return a.first < b.first;
      // Names are compared because the order of addresses can differ from run to run.
      if (x.picture != y.picture) return x.picture->name < y.picture->name;
      return std::tie(x.frame, x.width, x.height, x.tile, x.flags) < std::tie(y.frame, y.width, y.height, y.tile, y.flags);
    });
    for (const auto& [used, key] : idle) {
      // Stops as soon as the bound is met: with the default 64 MiB and five idle textures of 16
      // MiB, one is dropped.
      if (m.bytes <= max_cached_bytes_) break;
      auto it = m.textures.find(key);
      m.bytes -= it->second.bytes;
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      m.textures.erase(it);
    }
  }
  // Advanced after the eviction, so that textures stamped in the frame just ended did not count as
  // idle.
  ++m.frame;
  m.spent = 0;
}

}  // namespace grapnel
