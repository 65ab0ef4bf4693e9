// TextCache: font loading by pixel size, and the LRU cache of rendered text textures.
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace grapnel {
namespace {

// Turns strings into textures in two stages. FontSet holds font files in memory, opens them at the
// point size that fits a requested line height, and renders white surfaces; TextCache uploads
// those surfaces and keeps the textures under a key built from every render parameter. Both stages
// track recency in a list with the newest at the front and evict from the back. Load must succeed
// before anything renders, and the frame counter that ages textures advances only in EndFrame.
constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
/// The point size used to learn the font's line height per point.
constexpr int kProbePoints = 100;
constexpr int kMinLinePx = 4;
constexpr int kMaxLinePx = 400;
/// Open fonts kept; each holds its own glyph cache.
constexpr std::size_t kMaxOpenFonts = 48;

// Returns an empty vector when the file can't be opened, which callers treat as a missing face.
std::vector<char> ReadFile(const char* path) {
  std::vector<char> data;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return data;
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.insert(data.end(), buffer, buffer + n);
  std::fclose(f);
  return data;
}

}  // namespace

void FontSet::SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

// Open fonts read their glyph data from `files` for as long as they live, so those buffers must
// not change or go away while `open` has entries.
struct FontSet::Impl {
  std::vector<char> files[2];  // regular, bold
  /// Line height in pixels per point, per face.
  float height_per_point[2] = {0, 0};
  struct Key {
    bool bold;
    int points;
    int outline;
    bool operator<(const Key& o) const {
      return std::tie(bold, points, outline) < std::tie(o.bold, o.points, o.outline);
    }
    // Needed by `order.remove(key)`, which finds its element by equality; the map itself uses only
    // operator<.
    bool operator==(const Key&) const = default;
  };
  std::map<Key, TTF_Font*> open;
  // Holds exactly the keys of `open`, so both must be updated together.
  std::list<Key> order;  // most recent at the front

  ~Impl() {
    // Runs before the members are destroyed, so the fonts close while the bytes in `files` still
    // exist.
    for (auto& [k, f] : open) TTF_CloseFont(f);
  }

  TTF_Font* OpenAt(bool bold, int points) {
    const std::vector<char>* data = &files[bold ? 1 : 0];
    if (data->empty()) data = &files[bold ? 0 : 1];  // one face stands in for the other
    if (data->empty()) return nullptr;
    // SDL_RWFromConstMem doesn't copy the bytes. The 1 passed to TTF_OpenFontRW makes SDL_ttf free
    // the stream wrapper, not the buffer behind it.
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    return rw ? TTF_OpenFontRW(rw, 1, points) : nullptr;
  }

  // Returns a font owned by this cache, or null when no face opens. A later call may evict and
  // close it, so use the pointer at once and don't store it.
  TTF_Font* Get(bool bold, int line_px, int outline) {
    int face = bold ? 1 : 0;
    // Measured once per face with a temporary font; zero means not measured yet.
    if (height_per_point[face] <= 0) {
      TTF_Font* probe = OpenAt(bold, kProbePoints);
      if (!probe) return nullptr;
      height_per_point[face] = static_cast<float>(TTF_FontHeight(probe)) / kProbePoints;
      TTF_CloseFont(probe);
      if (height_per_point[face] <= 0) return nullptr;
    }
    line_px = std::clamp(line_px, kMinLinePx, kMaxLinePx);
    // Rounds to the nearest point size. If the probe is 117 pixels high at 100 points, the ratio
    // is 1.17, and a 20 pixel line gives 17.09 + 0.5, cut to 17 points.
    int points = std::max(1, static_cast<int>(static_cast<float>(line_px) / height_per_point[face] + 0.5f));
    Key key{bold, points, outline};
    if (auto it = open.find(key); it != open.end()) {
      order.remove(key);
      order.push_front(key);
      return it->second;
    }
    TTF_Font* font = OpenAt(bold, points);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is a setting of the font object, so it is part of the key and plain and outlined
    // text never share a font.
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open[key] = font;
    order.push_front(key);
    // The new font is at the front of `order`, so it isn't the one closed here.
    while (open.size() > kMaxOpenFonts) {
      Key last = order.back();
      order.pop_back();
      TTF_CloseFont(open[last]);
      open.erase(last);
    }
    return font;
  }
};

FontSet::FontSet() : impl_(std::make_unique<Impl>()) {}
FontSet::~FontSet() = default;

bool FontSet::Load(std::string* error) {
  // Replaces the buffers that open fonts read from, so call this before the first Render. One
  // readable face is enough, since OpenAt substitutes it for the other.
  impl_->files[0] = ReadFile(kRegularFont);
  impl_->files[1] = ReadFile(kBoldFont);
  if (impl_->files[0].empty() && impl_->files[1].empty()) {
    if (error) *error = std::string("no font at ") + kRegularFont;
    return false;
  }
  return true;
}

bool FontSet::loaded() const { return !impl_->files[0].empty() || !impl_->files[1].empty(); }

FontSet::SurfacePtr FontSet::Render(std::string_view text, int line_px, bool bold, int outline, TextAlignment align,
                                    int wrap_px) {
  if (text.empty()) return nullptr;
  TTF_Font* font = impl_->Get(bold, line_px, outline);
  if (!font) return nullptr;
  // SDL_ttf needs a terminated string, which a string_view doesn't guarantee.
  std::string s(text);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (wrap_px > 0 || s.find('\n') != std::string::npos) {
    // Alignment is stored in the shared font, so it is set before each wrapped render rather than
    // relying on what an earlier call left.
    TTF_SetFontWrappedAlign(font, align == TextAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
    // A wrap width of 0 breaks only at newlines.
    surface = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, static_cast<Uint32>(std::max(wrap_px, 0)));
  } else {
    surface = TTF_RenderUTF8_Blended(font, s.c_str(), white);
  }
  return SurfacePtr(surface);
}

// Leaves `out` untouched on failure; on success `alpha` is packed row by row with no padding.
bool FontSet::RenderMask(const std::string& text, int line_px, bool bold, int outline, AlphaMask* out) {
  SurfacePtr surface = Render(text, line_px, bold, outline, TextAlignment::Center);
  if (!surface) return false;
  // RGBA32 fixes the byte order as R, G, B, A on any endianness, so byte 3 of each pixel is its
  // coverage.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  out->width = rgba->w;
  out->height = rgba->h;
  out->alpha.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by `pitch`, which can be larger than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      out->alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) + static_cast<std::size_t>(x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// `items` and `order` hold the same keys. The destructor destroys the textures, so the cache must
// go before its renderer, and `fonts` must outlive its use here.
struct TextCache::Impl {
  SDL_Renderer* renderer;
  FontSet& fonts;
  struct Item {
    Entry entry;
    std::uint64_t last_used = 0;
    // The entry's node in `order`, which lets Get and Drop reach it without searching the list.
    std::list<std::string>::iterator place;
  };
  std::unordered_map<std::string, Item> items;
  std::list<std::string> order;  // most recent at the front
  std::uint64_t frame = 0;
  std::uint64_t made = 0;
  std::string key;  // scratch

  Impl(SDL_Renderer* r, FontSet& f) : renderer(r), fonts(f) {}
  ~Impl() {
    for (auto& [k, item] : items)
      if (item.entry.texture) SDL_DestroyTexture(item.entry.texture);
  }
  void Drop(const std::string& k) {
    auto it = items.find(k);
    if (it == items.end()) return;
    if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
    order.erase(it->second.place);
    items.erase(it);
  }
};

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts) : impl_(std::make_unique<Impl>(renderer, fonts)) {}
TextCache::~TextCache() = default;

// A hit refreshes the entry; a miss renders and stores it. Nothing is evicted here, so the cache
// can exceed kMaxEntries until EndFrame, and returned pointers survive later calls because
// unordered_map doesn't move its elements.
const TextCache::Entry* TextCache::Get(std::string_view text, int line_px, bool bold, int outline, TextAlignment align,
                                       int wrap_px) {
  if (text.empty()) return nullptr;
  Impl& m = *impl_;
  std::string& key = m.key;
  key.assign(text);
  // Separates the text from the parameters. "Hi" at 20 pixels, bold, outline 2 becomes "Hi", the
  // separator, "20b2", then the alignment character and wrap width.
  key += '\x1f';
  key += std::to_string(line_px);
  key += bold ? 'b' : 'r';
  key += std::to_string(outline);
  key += static_cast<char>('0' + static_cast<int>(align));
  key += std::to_string(wrap_px);
  if (auto it = m.items.find(key); it != m.items.end()) {
    it->second.last_used = m.frame;
    // Splicing relinks the node without copying it, so `place` stays valid.
    m.order.splice(m.order.begin(), m.order, it->second.place);
    return it->second.entry.texture ? &it->second.entry : nullptr;
  }
  Entry entry;
  if (FontSet::SurfacePtr surface = m.fonts.Render(text, line_px, bold, outline, align, wrap_px)) {
    entry.texture = SDL_CreateTextureFromSurface(m.renderer, surface.get());
    entry.width = surface->w;
    entry.height = surface->h;
    if (entry.texture) {
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      ++m.made;
    }
  }
  // Failed renders are stored too, with a null texture, so the same text isn't tried again every
  // frame while its entry lasts.
  m.order.push_front(key);
  Impl::Item& item = m.items[key];
  item.entry = entry;
  item.last_used = m.frame;
  item.place = m.order.begin();
  return entry.texture ? &item.entry : nullptr;
}

// Looks only at the back of `order`: entries nearer the front were used no earlier, so the first
// one that may stay ends the loop.
void TextCache::EndFrame() {
  Impl& m = *impl_;
  ++m.frame;
  while (!m.order.empty()) {
    const std::string& oldest = m.order.back();
    const Impl::Item& item = m.items[oldest];
    // An entry last used in frame 10 is kept when the counter reaches 610 and dropped at 611.
    bool idle = m.frame - item.last_used > kIdleFrames;
    if (!idle && m.items.size() <= kMaxEntries) break;
    // Drop erases the node and map element behind `oldest` and `item`, so neither may be used
    // after this call.
    m.Drop(std::string(oldest));
  }
}

std::size_t TextCache::size() const { return impl_->items.size(); }
std::uint64_t TextCache::made() const { return impl_->made; }

}  // namespace grapnel
