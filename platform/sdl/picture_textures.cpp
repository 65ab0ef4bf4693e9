// PictureTextures: rasterising pictures into textures per size step, soft shadows, placeholder.
#include "platform/sdl/picture_textures.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <set>
#include <unordered_map>

#include "platform/sdl/picture_raster.h"
#include "platform/sdl/text_cache.h"

namespace grapnel {
namespace {

/// The longest side of a picture texture, in pixels.
constexpr float kMaxTextureSide = 2048;
constexpr float kMinTextureSide = 4;
/// Shadow blur as a fraction of the shorter texture side.
constexpr float kShadowBlur = 0.06f;
constexpr int kPlaceholderSize = 32;
constexpr int kPlaceholderCheck = 8;

SDL_Texture* Upload(SDL_Renderer* renderer, const RgbaImage& image) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

}  // namespace

float PictureScaleStep(float pixels_per_unit) {
  if (!(pixels_per_unit > 0)) return 1.0f / 64.0f;
  float step = std::ceil(std::log2(pixels_per_unit) * 2.0f - 1e-4f) * 0.5f;
  return std::pow(2.0f, step);
}

struct PictureTextures::Impl {
  SDL_Renderer* renderer;
  FontSet* fonts;
  std::unordered_map<std::string, Texture> textures;
  std::unordered_map<std::string, int> margins;
  Texture placeholder;
  std::set<std::string, std::less<>> reported;
  std::string key;

  ~Impl() {
    for (auto& [k, t] : textures)
      if (t.texture) SDL_DestroyTexture(t.texture);
    if (placeholder.texture) SDL_DestroyTexture(placeholder.texture);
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
          bool on = ((x / kPlaceholderCheck) + (y / kPlaceholderCheck)) % 2 == 0;
          std::uint8_t* p = img.at(x, y);
          p[0] = on ? 255 : 40;
          p[1] = 0;
          p[2] = on ? 255 : 40;
          p[3] = 255;
        }
      placeholder.texture = Upload(renderer, img);
      placeholder.width = placeholder.height = kPlaceholderSize;
      SDL_SetTextureScaleMode(placeholder.texture, SDL_ScaleModeNearest);
    }
    return placeholder;
  }
};

PictureTextures::PictureTextures(SDL_Renderer* renderer, FontSet* fonts) : impl_(std::make_unique<Impl>()) {
  impl_->renderer = renderer;
  impl_->fonts = fonts;
}
PictureTextures::~PictureTextures() = default;

void PictureTextures::Load(const std::string& folder) {
  library_ = PictureLibrary();
  if (!library_.LoadFolder(folder)) std::cerr << "grapnel: no pictures in " << folder << "\n";
  for (const std::string& problem : library_.problems()) std::cerr << "grapnel: pictures: " << problem << "\n";
}

const PictureTextures::Texture& PictureTextures::Get(std::string_view name, double seconds, float pixels_per_unit) {
  const Picture* picture = library_.Find(name);
  if (!picture) return impl_->Placeholder(name);
  int frame = picture->FrameAt(seconds);
  float longest = std::max(picture->size.x, picture->size.y);
  float scale = std::clamp(PictureScaleStep(pixels_per_unit), kMinTextureSide / longest, kMaxTextureSide / longest);
  std::string& key = impl_->key;
  key.assign(name);
  key += '#';
  key += std::to_string(frame);
  key += '@';
  key += std::to_string(scale);
  if (auto it = impl_->textures.find(key); it != impl_->textures.end()) return it->second;

  auto started = std::chrono::steady_clock::now();
  int w = std::max(1, static_cast<int>(std::ceil(picture->size.x * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(picture->size.y * scale)));
  TextMaskFunction text;
  if (impl_->fonts && impl_->fonts->loaded())
    text = [fonts = impl_->fonts](const std::string& s, int px, bool bold, int outline, AlphaMask* out) {
      return fonts->RenderMask(s, px, bold, outline, out);
    };
  RgbaImage image = RasterizePicture(*picture, frame, w, h, text);
  Texture t;
  t.texture = Upload(impl_->renderer, image);
  t.width = w;
  t.height = h;
  t.scale = scale;
  t.picture = picture;
  raster_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  ++made_;
  return impl_->textures[key] = t;
}

const PictureTextures::Texture& PictureTextures::Shadow(std::string_view name, double seconds, float pixels_per_unit,
                                                        int* margin) {
  const Texture& base = Get(name, seconds, pixels_per_unit);
  *margin = 0;
  if (!base.picture) return base;
  std::string key = "shadow:" + impl_->key;
  if (auto it = impl_->textures.find(key); it != impl_->textures.end()) {
    *margin = impl_->margins[key];
    return it->second;
  }
  auto started = std::chrono::steady_clock::now();
  int frame = base.picture->FrameAt(seconds);
  TextMaskFunction text;
  if (impl_->fonts && impl_->fonts->loaded())
    text = [fonts = impl_->fonts](const std::string& s, int px, bool bold, int outline, AlphaMask* out) {
      return fonts->RenderMask(s, px, bold, outline, out);
    };
  RgbaImage image = RasterizePicture(*base.picture, frame, base.width, base.height, text);
  int radius = std::max(1, static_cast<int>(std::lround(std::min(base.width, base.height) * kShadowBlur)));
  RgbaImage shadow = SoftShadow(image, radius);
  Texture t = base;
  t.texture = Upload(impl_->renderer, shadow);
  t.width = shadow.width;
  t.height = shadow.height;
  raster_ms_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  ++made_;
  impl_->margins[key] = radius;
  *margin = radius;
  return impl_->textures[key] = t;
}

}  // namespace grapnel
