// SdlRenderBackend: the render list through the camera into the letterboxed viewport, with
// pictures, tiles, nine-slices, text, particles, UI states and the debug overlay.
#include "platform/sdl/sdl_render_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/physics/area.h"
#include "platform/render/camera.h"
#include "platform/render/render_list.h"
#include "platform/scene.h"
#include "platform/sdl/picture_textures.h"
#include "platform/sdl/text_cache.h"
#include "platform/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_walk.h"

namespace grapnel {
namespace {

constexpr SDL_Color kBarColor{11, 10, 16, 255};
/// A picture drawn smaller than this (pixels, either way) rounds to nothing and is not drawn.
constexpr float kLeastDrawnPixels = 0.5f;
/// A sliced picture's border: picture units per world unit, and per reference pixel in the UI.
constexpr float kSliceUnitsPerWorldUnit = 64;
/// Canvas reference height the UI border sizes are given for.
constexpr float kUiReferenceHeight = 720;
/// Sprite shadows: offset in world units (right, down) and strength.
constexpr float kShadowOffsetX = 0.05f;
constexpr float kShadowOffsetY = -0.09f;
constexpr float kShadowAlpha = 0.30f;
constexpr SDL_Color kShadowColor{26, 19, 38, 255};
/// The blurred shadow of quality 2 spreads its ink, so it is drawn this much stronger.
constexpr float kSoftShadowAlphaBoost = 1.5f;
/// Particle glow at quality 2: size factor and alpha factor.
constexpr float kGlowSize = 2.4f;
constexpr float kGlowAlpha = 0.28f;
/// UI states: dimming of controls that are not interactable, brightening on hover, label shift
/// when pressed (reference pixels).
constexpr float kDimFactor = 0.45f;
constexpr float kDimAlpha = 0.85f;
constexpr std::uint8_t kHoverGlow = 36;
constexpr float kPressedShift = 2;
constexpr float kPressedDarken = 0.82f;
/// Text effects: outline width as a fraction of the line height (quality 2), shadow offset (1).
constexpr float kOutlineFraction = 0.08f;
constexpr float kTextShadowFraction = 0.06f;
/// The text shadow falls mostly down: its sideways offset is this share of the downward one.
constexpr float kTextShadowSideways = 0.6f;
constexpr float kOutlineAlpha = 0.9f;
constexpr float kTextShadowAlpha = 0.45f;
constexpr SDL_Color kTextEffectColor{24, 17, 36, 255};
/// Text at least this light (luma 0..1) gets the outline or shadow.
constexpr float kLightText = 0.45f;
constexpr double kCaretBlinkSeconds = 0.5;
constexpr const char* kParticlePicture = "particle";
constexpr const char* kPressedSuffix = "_pressed";
constexpr SDL_Color kDebugArea{80, 220, 255, 255};
constexpr SDL_Color kDebugTrigger{255, 200, 60, 255};
constexpr SDL_Color kDebugText{235, 235, 245, 255};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

/// How a UI draw item looks beyond its own fields: taken from its object and the UI system.
struct UiLook {
  bool dim = false;
  bool pressed = false;
  bool hovered = false;
  /// A text item showing the focused text field.
  bool caret = false;
  /// Below a pressed control (labels move down with the button face).
  bool inside_pressed = false;
};

}  // namespace

struct SdlRenderBackend::Impl {
  SDL_Renderer* renderer;
  FontSet fonts;
  PictureTextures pictures;
  TextCache text;
  ViewGeometry view;
  bool debug = false;
  double frame_ms = 0;
  Stats stats;
  RenderList list;
  std::vector<UiLook> looks;
  std::vector<DrawItem> own_ui;  // UI items when there is no camera
  std::vector<Canvas*> canvases;
  std::string scratch;

  // This frame's projection.
  Rect world_view{};
  float ppu = 1;  // drawable pixels per world unit
  float ui_scale = 1;
  double picture_time = 0;
  double real_time = 0;
  int quality = 0;
  bool camera_present = false;

  Impl(SDL_Renderer* r, const std::string& folder) : renderer(r), pictures(r, &fonts), text(r, fonts) {
    std::string error;
    if (!fonts.Load(&error)) std::cerr << "grapnel: " << error << "; text will not be drawn\n";
    pictures.Load(folder);
  }

  // --- Mapping -----------------------------------------------------------------------------

  SDL_FPoint WorldToPixel(Vec2 w) const {
    const PixelRect& vp = view.viewport;
    return {static_cast<float>(vp.x) + (w.x - world_view.x) * ppu,
            static_cast<float>(vp.y + vp.h) - (w.y - world_view.y) * ppu};
  }
  SDL_FPoint ScreenToPixel(Vec2 s) const {
    const PixelRect& vp = view.viewport;
    return {static_cast<float>(vp.x) + s.x, static_cast<float>(vp.y + vp.h) - s.y};
  }

  // --- Primitives --------------------------------------------------------------------------

  static void Tint(SDL_Texture* t, Color c, float dim = 1) {
    SDL_SetTextureColorMod(t, ToByte(c.r * dim), ToByte(c.g * dim), ToByte(c.b * dim));
    SDL_SetTextureAlphaMod(t, ToByte(c.a));
  }

  using Look = PictureTextures::Look;
  using Texture = PictureTextures::Texture;

  /// A drawn length in whole pixels (at least one).
  static int Pixels(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

  /// The whole-pixel rectangle of `w` x `h` pixels centred (to the nearest pixel) at `center`.
  static SDL_Rect Around(SDL_FPoint center, int w, int h) {
    return {static_cast<int>(std::lround(center.x - static_cast<float>(w) * 0.5f)),
            static_cast<int>(std::lround(center.y - static_cast<float>(h) * 0.5f)), w, h};
  }

  /// Copies `src` (the whole texture when null, `src_w` x `src_h` pixels) into whole pixels: a
  /// plain copy when the sizes match within a pixel of rounding, filtered when a stand-in stretches.
  void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect& dst, int src_w, int src_h) {
    bool copy = std::abs(dst.w - src_w) <= 1 && std::abs(dst.h - src_h) <= 1;
    SDL_SetTextureScaleMode(t, copy ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, t, src, &dst);
  }

  /// Draws a texture (or a part) centred at `center` (pixels), `size` pixels, turned `degrees`
  /// counter-clockwise. Mirroring is made into the textures, so none is asked of the renderer.
  void Turned(SDL_Texture* t, const SDL_Rect* src, SDL_FPoint center, SDL_FPoint size, float degrees) {
    SDL_FRect dst{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_RenderCopyExF(renderer, t, src, &dst, -degrees, nullptr, SDL_FLIP_NONE);
  }

  /// A texture made for `look` (or its stand-in) centred at `center`, turned `degrees`.
  void Place(const Texture& tex, SDL_FPoint center, const Look& look, float degrees) {
    if (degrees == 0) Copy(tex.texture, nullptr, Around(center, look.width, look.height), tex.width, tex.height);
    else Turned(tex.texture, nullptr, center, {static_cast<float>(look.width), static_cast<float>(look.height)}, degrees);
  }

  /// Pixel-snapped rectangle from float edges, so neighbouring pieces meet without seams.
  static SDL_Rect Snap(float x0, float y0, float x1, float y1) {
    int l = static_cast<int>(std::lround(x0)), t = static_cast<int>(std::lround(y0));
    int r = static_cast<int>(std::lround(x1)), b = static_cast<int>(std::lround(y1));
    return {l, t, r - l, b - t};
  }

  /// Nine-slice: corners keep their size (`border_px` per picture unit), edges and middle stretch.
  /// Returns the texture drawn (null when there is none).
  SDL_Texture* DrawSliced(std::string_view name, const Picture& pic, SDL_FRect dst, float border_px_per_unit,
                          Color color, float dim) {
    const auto& tex = pictures.Get(name, picture_time,
                                   {Pixels(pic.size.x * border_px_per_unit), Pixels(pic.size.y * border_px_per_unit)});
    if (!tex.texture) return nullptr;
    Tint(tex.texture, color, dim);
    // The edges and the middle stretch: filtered, while the corners are copied as they are.
    SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeLinear);
    float sx = static_cast<float>(tex.width) / pic.size.x, sy = static_cast<float>(tex.height) / pic.size.y;
    float src_x[4] = {0, pic.slice[0] * sx, static_cast<float>(tex.width) - pic.slice[2] * sx, static_cast<float>(tex.width)};
    float src_y[4] = {0, pic.slice[1] * sy, static_cast<float>(tex.height) - pic.slice[3] * sy, static_cast<float>(tex.height)};
    float l = pic.slice[0] * border_px_per_unit, r = pic.slice[2] * border_px_per_unit;
    float t = pic.slice[1] * border_px_per_unit, b = pic.slice[3] * border_px_per_unit;
    // A rect smaller than its borders shrinks them alike.
    float fx = l + r > dst.w && l + r > 0 ? dst.w / (l + r) : 1;
    float fy = t + b > dst.h && t + b > 0 ? dst.h / (t + b) : 1;
    l *= fx, r *= fx, t *= fy, b *= fy;
    float dst_x[4] = {dst.x, dst.x + l, dst.x + dst.w - r, dst.x + dst.w};
    float dst_y[4] = {dst.y, dst.y + t, dst.y + dst.h - b, dst.y + dst.h};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        SDL_Rect src = Snap(src_x[i], src_y[j], src_x[i + 1], src_y[j + 1]);
        SDL_Rect d = Snap(dst_x[i], dst_y[j], dst_x[i + 1], dst_y[j + 1]);
        if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
        SDL_RenderCopy(renderer, tex.texture, &src, &d);
      }
    return tex.texture;
  }

  // --- World -------------------------------------------------------------------------------

  void DrawSprite(const DrawItem& d) {
    const Picture* pic = pictures.library().Find(d.content);
    SDL_FPoint center = WorldToPixel(d.center);
    SDL_FPoint size{d.size.x * ppu, d.size.y * ppu};
    if (pic && pic->tiled()) {
      DrawTiled(d, *pic);
      return;
    }
    if (pic && pic->sliced()) {
      SDL_FRect dst{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
      DrawSliced(d.content, *pic, dst, ppu / kSliceUnitsPerWorldUnit, d.color, 1);
      return;
    }
    if (size.x < kLeastDrawnPixels || size.y < kLeastDrawnPixels) return;  // shrunk out of sight
    Look look{Pixels(size.x), Pixels(size.y), d.flip_x, d.flip_y};
    if (pic && pic->shadow && quality >= 1) DrawShadow(d, look);
    if (pic && d.rotation == 0 &&
        static_cast<std::int64_t>(look.width) * look.height > PictureTextures::kTiledAbovePixels) {
      const PixelRect& vp = view.viewport;
      DrawLarge(d.content, look, Around(center, look.width, look.height), d.color, {vp.x, vp.y, vp.w, vp.h});
    } else {
      const auto& tex = pictures.Get(d.content, picture_time, look);
      if (!tex.texture) return;
      Tint(tex.texture, d.color);
      Place(tex, center, look, d.rotation);
    }
    if (pic && !pic->parallax.empty() && quality >= 1) DrawParallax(d, *pic);
  }

  /// A large upright drawing (a backdrop) at `whole` from its tiles, only those within `clip`.
  void DrawLarge(std::string_view name, const Look& look, const SDL_Rect& whole, Color color, const SDL_Rect& clip) {
    int x0 = std::max(0, clip.x - whole.x), y0 = std::max(0, clip.y - whole.y);
    int x1 = std::min(look.width, clip.x + clip.w - whole.x), y1 = std::min(look.height, clip.y + clip.h - whole.y);
    if (x0 >= x1 || y0 >= y1) return;
    Look drawn = pictures.TiledSize(name, picture_time, look, {x0, y0, x1 - x0, y1 - y0});
    // A stand-in's tiles are stretched over the wanted drawing.
    double kx = static_cast<double>(look.width) / drawn.width, ky = static_cast<double>(look.height) / drawn.height;
    const int side = PictureTextures::kTileSide;
    int c0 = static_cast<int>(x0 / kx) / side, c1 = static_cast<int>((x1 - 1) / kx) / side;
    int r0 = static_cast<int>(y0 / ky) / side, r1 = static_cast<int>((y1 - 1) / ky) / side;
    auto edge = [](int at, int tile_px, int limit, double k) {
      return at + static_cast<int>(std::lround(std::min(tile_px, limit) * k));
    };
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const Texture* tile = pictures.Tile(name, picture_time, drawn, c, r);
        if (!tile || !tile->texture) continue;
        Tint(tile->texture, color);
        int left = edge(whole.x, c * side, drawn.width, kx), right = edge(whole.x, (c + 1) * side, drawn.width, kx);
        int top = edge(whole.y, r * side, drawn.height, ky), bottom = edge(whole.y, (r + 1) * side, drawn.height, ky);
        Copy(tile->texture, nullptr, {left, top, right - left, bottom - top}, tile->width, tile->height);
      }
  }

  void DrawShadow(const DrawItem& d, const Look& look) {
    SDL_FPoint center = WorldToPixel({d.center.x + kShadowOffsetX, d.center.y + kShadowOffsetY});
    Color shade{kShadowColor.r / 255.0f, kShadowColor.g / 255.0f, kShadowColor.b / 255.0f, kShadowAlpha * d.color.a};
    if (quality >= 2) {
      int margin = 0;
      const auto& tex = pictures.Shadow(d.content, picture_time, look, &margin);
      if (!tex.texture || tex.width <= 2 * margin || tex.height <= 2 * margin) return;
      // The blur spreads past the drawing by `margin` texture pixels on each side.
      Look grown{Pixels(static_cast<float>(look.width) * tex.width / (tex.width - 2 * margin)),
                 Pixels(static_cast<float>(look.height) * tex.height / (tex.height - 2 * margin))};
      shade.a = std::min(1.0f, shade.a * kSoftShadowAlphaBoost);
      Tint(tex.texture, shade);
      Place(tex, center, grown, d.rotation);
      return;
    }
    const auto& tex = pictures.Get(d.content, picture_time, look);
    if (!tex.texture) return;
    Tint(tex.texture, shade);
    Place(tex, center, look, d.rotation);
  }

  /// Repeats the picture across the sprite at its tile size; the last row and column are cut.
  void DrawTiled(const DrawItem& d, const Picture& pic) {
    float tw = pic.tile.x, th = pic.tile.y;
    Look look{Pixels(tw * ppu), Pixels(th * ppu), d.flip_x, d.flip_y};
    const auto& first = pictures.Get(d.content, picture_time, look);
    if (!first.texture) return;
    Tint(first.texture, d.color);
    const PictureTextures::Texture* below = &first;
    if (!pic.below.empty() && pictures.library().Find(pic.below)) {
      below = &pictures.Get(pic.below, picture_time, look);
      if (!below->texture) below = &first;
      else Tint(below->texture, d.color);
    }
    int nx = std::max(1, static_cast<int>(std::ceil(d.size.x / tw - 1e-3f)));
    int ny = std::max(1, static_cast<int>(std::ceil(d.size.y / th - 1e-3f)));
    float left = -d.size.x * 0.5f, top = d.size.y * 0.5f;
    float cs = std::cos(d.rotation * kDegToRad), sn = std::sin(d.rotation * kDegToRad);
    bool upright = d.rotation == 0;
    for (int j = 0; j < ny; ++j) {
      const PictureTextures::Texture& tex = j == 0 ? first : *below;
      for (int i = 0; i < nx; ++i) {
        // The tile in the sprite's own frame (x right, y up from its centre), cut at the edges.
        float x0 = left + static_cast<float>(i) * tw, x1 = std::min(x0 + tw, d.size.x * 0.5f);
        float y0 = top - static_cast<float>(j) * th, y1 = std::max(y0 - th, -d.size.y * 0.5f);
        float fx = (x1 - x0) / tw, fy = (y0 - y1) / th;
        // The textures are mirrored already: a cut tile keeps its left part, and its top part
        // (its bottom part when mirrored top to bottom).
        SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(fx * tex.width))),
                     std::max(1, static_cast<int>(std::lround(fy * tex.height)))};
        if (d.flip_x) {
          float a = -x1, b = -x0;
          x0 = a, x1 = b;
        }
        if (d.flip_y) {
          float a = -y1, b = -y0;
          y0 = b, y1 = a;
          src.y = tex.height - src.h;
        }
        if (upright) {
          SDL_FPoint p0 = WorldToPixel({d.center.x + x0, d.center.y + y0});
          SDL_FPoint p1 = WorldToPixel({d.center.x + x1, d.center.y + y1});
          SDL_Rect dst = Snap(p0.x, p0.y, p1.x, p1.y);
          Copy(tex.texture, &src, dst, src.w, src.h);
        } else {
          float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
          Vec2 c{d.center.x + cx * cs - cy * sn, d.center.y + cx * sn + cy * cs};
          Turned(tex.texture, &src, WorldToPixel(c), {(x1 - x0) * ppu, std::fabs(y0 - y1) * ppu}, d.rotation);
        }
      }
    }
  }

  /// The layer over the lower part of a background, repeated sideways and moved by the camera.
  void DrawParallax(const DrawItem& d, const Picture& pic) {
    const Picture* layer = pictures.library().Find(pic.parallax);
    if (!layer) return;
    SDL_FPoint center = WorldToPixel(d.center);
    float w = d.size.x * ppu, h = d.size.y * ppu;
    float lh = h * pic.parallax_height;
    float lw = lh * layer->size.x / layer->size.y;
    if (lw < 1 || lh < 1) return;
    Look look{Pixels(lw), Pixels(lh)};
    // A wide layer is drawn from its tiles, like a backdrop.
    bool large = static_cast<std::int64_t>(look.width) * look.height > PictureTextures::kTiledAbovePixels;
    const Texture* tex = large ? nullptr : &pictures.Get(pic.parallax, picture_time, look);
    if (tex && !tex->texture) return;
    if (tex) Tint(tex->texture, d.color);
    float left = center.x - w * 0.5f, bottom = center.y + h * 0.5f;
    float camera_x = world_view.x + world_view.w * 0.5f;
    float shift = std::fmod(camera_x * pic.parallax_factor * ppu, static_cast<float>(look.width));
    if (shift < 0) shift += lw;
    SDL_Rect clip = Snap(left, bottom - lh, left + w, bottom);
    SDL_Rect old_clip;
    SDL_RenderGetClipRect(renderer, &old_clip);
    SDL_Rect both;
    if (!SDL_IntersectRect(&clip, &old_clip, &both)) return;
    SDL_RenderSetClipRect(renderer, &both);
    // Whole-pixel steps of the layer's width, so every copy is the texture as it was made.
    int top = static_cast<int>(std::lround(bottom)) - look.height;
    int right = static_cast<int>(std::lround(left + w));
    for (int x = static_cast<int>(std::lround(left - shift)); x < right; x += look.width) {
      if (large) DrawLarge(pic.parallax, look, {x, top, look.width, look.height}, d.color, both);
      else Copy(tex->texture, nullptr, {x, top, look.width, look.height}, tex->width, tex->height);
    }
    SDL_RenderSetClipRect(renderer, &old_clip);
  }

  /// A line of text at a pixel position: `anchor` is the left end, middle or right end of the
  /// block (by alignment), vertically centred; turned around the anchor. With `wrap_px` > 0, text
  /// wider than that is broken between words into lines of at most that width.
  void DrawText(std::string_view s, float line_px, TextAlignment align, SDL_FPoint anchor, float degrees, bool flip_x,
                bool flip_y, Color color, float dim, float* drawn_width = nullptr, float wrap_px = 0) {
    int px = static_cast<int>(std::lround(line_px));
    if (px < 2 || s.empty()) return;
    const TextCache::Entry* e = text.Get(s, px, true, 0, align);
    if (!e) return;
    int wrap = 0;
    if (wrap_px >= px && static_cast<float>(e->width) > wrap_px) {
      wrap = static_cast<int>(wrap_px);
      if (const TextCache::Entry* wrapped = text.Get(s, px, true, 0, align, wrap)) e = wrapped;
    }
    if (drawn_width) *drawn_width = static_cast<float>(e->width);
    float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    float left_of_anchor = align == TextAlignment::Left ? 0 : align == TextAlignment::Center ? w * 0.5f : w;
    if (flip_x) left_of_anchor = w - left_of_anchor;
    SDL_FRect dst{anchor.x - left_of_anchor, anchor.y - h * 0.5f, w, h};
    SDL_FPoint pivot{left_of_anchor, h * 0.5f};
    int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
    auto draw = [&](SDL_Texture* t, SDL_FRect r, SDL_FPoint p) {
      if (degrees == 0 && flip == 0) SDL_RenderCopyF(renderer, t, nullptr, &r);
      else SDL_RenderCopyExF(renderer, t, nullptr, &r, -degrees, &p, static_cast<SDL_RendererFlip>(flip));
    };
    Color effect{kTextEffectColor.r / 255.0f, kTextEffectColor.g / 255.0f, kTextEffectColor.b / 255.0f, color.a};
    // Outlines and shadows lift light text off the scene; dark text would only smudge.
    bool light = 0.3f * color.r + 0.55f * color.g + 0.15f * color.b > kLightText;
    if (light && quality >= 2) {
      int outline = std::max(1, static_cast<int>(std::lround(line_px * kOutlineFraction)));
      if (const TextCache::Entry* o = text.Get(s, px, true, outline, align, wrap)) {
        float ow = static_cast<float>(o->width), oh = static_cast<float>(o->height);
        SDL_FRect r{dst.x - (ow - w) * 0.5f, dst.y - (oh - h) * 0.5f, ow, oh};
        effect.a = color.a * kOutlineAlpha;
        Tint(o->texture, effect, 1);
        draw(o->texture, r, {pivot.x + (ow - w) * 0.5f, pivot.y + (oh - h) * 0.5f});
      }
    } else if (light) {
      // Even at quality 0: light labels on a light sky are unreadable without it, and it is one
      // more copy of a texture already made.
      float off = std::max(1.0f, line_px * kTextShadowFraction);
      effect.a = color.a * kTextShadowAlpha;
      Tint(e->texture, effect, 1);
      draw(e->texture, {dst.x + off * kTextShadowSideways, dst.y + off, w, h}, pivot);
    }
    Tint(e->texture, color, dim);
    draw(e->texture, dst, pivot);
  }

  void DrawLabel(const DrawItem& d) {
    DrawText(d.content, d.font_size * ppu, d.alignment, WorldToPixel(d.center), d.rotation, d.flip_x, d.flip_y, d.color, 1);
  }

  void DrawParticles(Scene& scene) {
    const Picture* dot = pictures.library().Find(kParticlePicture);
    for (ParticleEffect* effect : scene.FindAll<ParticleEffect>()) {
      const auto& ps = effect->particles();
      if (ps.empty()) continue;
      // Fewer particles drawn at quality 0; the simulation is the same at every level.
      std::size_t step = quality == 0 ? 2 : 1;
      for (std::size_t i = 0; i < ps.size(); i += step) {
        const Particle& p = ps[i];
        float size = std::max(1.0f, p.size * ppu);
        SDL_FPoint c = WorldToPixel(p.position);
        if (dot) {
          if (quality >= 2) {
            Look halo{Pixels(size * kGlowSize), Pixels(size * kGlowSize)};
            const auto& tex = pictures.Get(kParticlePicture, 0, halo);
            Color glow = p.color;
            glow.a *= kGlowAlpha;
            Tint(tex.texture, glow);
            Place(tex, c, halo, 0);
          }
          Look look{Pixels(size), Pixels(size)};
          const auto& tex = pictures.Get(kParticlePicture, 0, look);
          Tint(tex.texture, p.color);
          Place(tex, c, look, 0);
        } else {
          SDL_SetRenderDrawColor(renderer, ToByte(p.color.r), ToByte(p.color.g), ToByte(p.color.b), ToByte(p.color.a));
          SDL_FRect r{c.x - size * 0.5f, c.y - size * 0.5f, size, size};
          SDL_RenderFillRectF(renderer, &r);
        }
        ++stats.particles;
      }
    }
  }

  // --- UI ----------------------------------------------------------------------------------

  /// One look per UI draw item, in the render list's order (the same walk over the same canvases);
  /// with `items`, the draw items too (when there is no camera to build the list with).
  void CollectUi(Engine& engine, std::vector<DrawItem>* items) {
    looks.clear();
    if (items) items->clear();
    CollectCanvases(engine.scene(), canvases);
    UiSystem& ui = engine.ui();
    UiControl* pressed = ui.pressed();
    UiControl* hovered = ui.hovered();
    TextField* focused = ui.focused();
    std::uint32_t sequence = 0;
    for (Canvas* canvas : canvases) {
      float scale = canvas->scale();
      SceneObject* root = &canvas->object();
      WalkCanvas(*canvas, [&](SceneObject& o, const Rect& rect) {
        const UiImage* image = o.GetComponent<UiImage>();
        const UiText* label = o.GetComponent<UiText>();
        bool has_image = image && image->enabled, has_text = label && label->enabled;
        if (!has_image && !has_text) return;
        UiLook look;
        for (SceneObject* a = &o; a; a = a->transform.parent()) {
          if (UiControl* c = a->GetComponent<UiControl>()) {
            if (!c->interactable || !c->enabled) look.dim = true;
            if (c == pressed) (a == &o ? look.pressed : look.inside_pressed) = true;
            if (a == &o && c == hovered) look.hovered = true;
          }
          if (a == root) break;
        }
        if (has_image) {
          looks.push_back(look);
          if (items) {
            items->push_back(UiImageItem(*image, rect, canvas->sorting_order));
            items->back().sequence = sequence++;
          }
        }
        if (has_text) {
          UiLook text_look = look;
          text_look.inside_pressed = look.inside_pressed || look.pressed;
          text_look.caret = focused && focused->text_display.get() == label;
          looks.push_back(text_look);
          if (items) {
            items->push_back(UiTextItem(*label, rect, scale, canvas->sorting_order));
            items->back().sequence = sequence++;
          }
        }
      });
    }
  }

  void DrawUiImage(const DrawItem& d, const UiLook& look) {
    SDL_FPoint c = ScreenToPixel(d.center);
    SDL_FRect dst{c.x - d.size.x * 0.5f, c.y - d.size.y * 0.5f, d.size.x, d.size.y};
    float dim = look.dim ? kDimFactor : 1;
    Color color = d.color;
    if (look.dim) color.a *= kDimAlpha;
    if (d.content.empty()) {
      float k = dim * (look.pressed ? kPressedDarken : 1);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, ToByte(color.r * k), ToByte(color.g * k), ToByte(color.b * k), ToByte(color.a));
      SDL_RenderFillRectF(renderer, &dst);
      return;
    }
    std::string_view name = d.content;
    bool swapped = false;
    if (look.pressed) {
      scratch.assign(d.content);
      scratch += kPressedSuffix;
      if (pictures.library().Find(scratch)) {
        name = scratch;
        swapped = true;
      } else {
        dim *= kPressedDarken;
      }
    }
    const Picture* pic = pictures.library().Find(name);
    SDL_Texture* drawn = nullptr;
    SDL_Rect whole{};
    bool sliced = pic && pic->sliced();
    if (sliced) {
      drawn = DrawSliced(name, *pic, dst, ui_scale, color, dim);
    } else {
      if (dst.w < kLeastDrawnPixels || dst.h < kLeastDrawnPixels) return;
      Look look{Pixels(dst.w), Pixels(dst.h)};
      const auto& tex = pictures.Get(name, real_time, look);
      if (!tex.texture) return;
      Tint(tex.texture, color, dim);
      whole = Around({dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f}, look.width, look.height);
      Copy(tex.texture, nullptr, whole, tex.width, tex.height);
      drawn = tex.texture;
    }
    if (look.hovered && !look.dim && !look.pressed && drawn && !swapped) {
      // A light wash over the picture's own shape (a rectangle would show past round corners).
      SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_ADD);
      if (sliced) {
        constexpr float kGlow = kHoverGlow / 255.0f;
        DrawSliced(name, *pic, dst, ui_scale, {kGlow, kGlow, kGlow, color.a}, 1);
      } else {
        SDL_SetTextureColorMod(drawn, kHoverGlow, kHoverGlow, kHoverGlow);
        SDL_RenderCopy(renderer, drawn, nullptr, &whole);
      }
      SDL_SetTextureBlendMode(drawn, SDL_BLENDMODE_BLEND);
    } else if (look.hovered && !look.dim && !look.pressed) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_ADD);
      SDL_SetRenderDrawColor(renderer, kHoverGlow / 2, kHoverGlow / 2, kHoverGlow / 2, 255);
      SDL_FRect inner{dst.x + dst.w * 0.06f, dst.y + dst.h * 0.12f, dst.w * 0.88f, dst.h * 0.5f};
      SDL_RenderFillRectF(renderer, &inner);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
  }

  void DrawUiText(const DrawItem& d, const UiLook& look) {
    SDL_FPoint c = ScreenToPixel(d.center);
    float left = c.x - d.size.x * 0.5f, right = c.x + d.size.x * 0.5f;
    SDL_FPoint anchor{d.alignment == TextAlignment::Left ? left : d.alignment == TextAlignment::Right ? right : c.x, c.y};
    if (look.inside_pressed) anchor.y += kPressedShift * ui_scale;
    float width = 0;
    // Labels wrap to their rect; an entry field stays on one line so its caret follows the text.
    const float wrap = look.caret ? 0 : d.size.x;
    DrawText(d.content, d.font_size, d.alignment, anchor, 0, false, false, d.color, look.dim ? kDimFactor : 1, &width,
             wrap);
    if (look.caret && std::fmod(real_time, kCaretBlinkSeconds * 2) < kCaretBlinkSeconds) {
      float x = d.alignment == TextAlignment::Left ? anchor.x + width
                : d.alignment == TextAlignment::Right ? anchor.x
                                                      : anchor.x + width * 0.5f;
      if (d.content.empty()) x = anchor.x;
      float h = d.font_size * 0.9f;
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, ToByte(d.color.r), ToByte(d.color.g), ToByte(d.color.b), ToByte(d.color.a));
      SDL_FRect caret{x + 2, anchor.y - h * 0.5f, std::max(2.0f, d.font_size * 0.08f), h};
      SDL_RenderFillRectF(renderer, &caret);
    }
  }

  // --- Overlay -----------------------------------------------------------------------------

  void DrawOverlay(Engine& engine) {
    char line[160];
    std::snprintf(line, sizeof line, "frame %.2f ms  |  world %d  ui %d  particles %d  |  quality %d  |  %dx%d",
                  frame_ms, stats.world_items, stats.ui_items, stats.particles, quality, view.viewport.w,
                  view.viewport.h);
    float px = std::max(12.0f, 16.0f * ui_scale);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 150);
    SDL_FRect band{static_cast<float>(view.viewport.x), static_cast<float>(view.viewport.y),
                   static_cast<float>(view.viewport.w), px * 1.6f};
    SDL_RenderFillRectF(renderer, &band);
    int saved = quality;
    quality = 0;
    DrawText(line, px, TextAlignment::Left, {band.x + px * 0.5f, band.y + band.h * 0.5f}, 0, false, false,
             {kDebugText.r / 255.0f, kDebugText.g / 255.0f, kDebugText.b / 255.0f, 1}, 1);
    quality = saved;
    if (camera_present) {
      DrawAreas(engine.scene());
      DrawDeclaredShapes(engine.scene());
    }
  }

  /// Draws what components declare through DebugDraw, in world units.
  class OverlayDraw : public DebugDraw {
   public:
    explicit OverlayDraw(Impl& impl) : impl_(impl) {}
    void Line(Vec2 from, Vec2 to, Color color) override {
      impl_.SetDrawColor(color);
      SDL_FPoint a = impl_.WorldToPixel(from), b = impl_.WorldToPixel(to);
      SDL_RenderDrawLineF(impl_.renderer, a.x, a.y, b.x, b.y);
    }
    void Circle(Vec2 center, float radius, Color color) override {
      constexpr int kPoints = 48;
      SDL_FPoint points[kPoints + 1];
      for (int i = 0; i <= kPoints; ++i) {
        float a = 2 * 3.14159265f * static_cast<float>(i) / kPoints;
        points[i] = impl_.WorldToPixel({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
      }
      impl_.SetDrawColor(color);
      SDL_RenderDrawLinesF(impl_.renderer, points, kPoints + 1);
    }

   private:
    Impl& impl_;
  };

  void SetDrawColor(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetRenderDrawColor(renderer, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  }

  void DrawDeclaredShapes(Scene& scene) {
    OverlayDraw draw(*this);
    for (auto& o : scene.objects()) {
      if (!o->active_in_hierarchy()) continue;
      for (auto& c : o->components()) c->DescribeDebug(draw);
    }
  }

  /// Every enabled area of an active object: solid ones and triggers in two colours, with the
  /// centre marked.
  void DrawAreas(Scene& scene) {
    constexpr int kCirclePoints = 40;
    SDL_FPoint points[kCirclePoints + 1];
    for (Area* area : scene.FindAll<Area>()) {
      if (!area->enabled) continue;
      SDL_Color c = area->is_trigger ? kDebugTrigger : kDebugArea;
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 230);
      const Transform& t = area->transform();
      Vec3 scale = t.lossy_scale();
      Vec2 center = t.TransformPoint(Vec3(area->offset)).xy();
      AreaShape shape = area->shape();
      int count = 0;
      if (shape.kind == AreaShape::Kind::Box) {
        float hx = shape.size.x * std::fabs(scale.x) * 0.5f, hy = shape.size.y * std::fabs(scale.y) * 0.5f;
        float a = t.rotation() * kDegToRad, cs = std::cos(a), sn = std::sin(a);
        const float corners[5][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}, {-hx, -hy}};
        for (const auto& k : corners)
          points[count++] = WorldToPixel({center.x + k[0] * cs - k[1] * sn, center.y + k[0] * sn + k[1] * cs});
      } else {
        float r = shape.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        for (int i = 0; i <= kCirclePoints; ++i) {
          float a = 2 * 3.14159265f * static_cast<float>(i) / kCirclePoints;
          points[count++] = WorldToPixel({center.x + r * std::cos(a), center.y + r * std::sin(a)});
        }
        SDL_FPoint c0 = WorldToPixel(center), c1 = WorldToPixel({center.x + r * std::cos(t.rotation() * kDegToRad),
                                                                 center.y + r * std::sin(t.rotation() * kDegToRad)});
        SDL_RenderDrawLineF(renderer, c0.x, c0.y, c1.x, c1.y);
      }
      SDL_RenderDrawLinesF(renderer, points, count);
      SDL_FPoint m = WorldToPixel(center);
      SDL_FRect dot{m.x - 2, m.y - 2, 4, 4};
      SDL_RenderFillRectF(renderer, &dot);
    }
  }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, const std::string& picture_folder)
    : impl_(std::make_unique<Impl>(renderer, picture_folder)) {}
SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::SetView(const ViewGeometry& view) { impl_->view = view; }
const ViewGeometry& SdlRenderBackend::view() const { return impl_->view; }
void SdlRenderBackend::set_debug_overlay(bool on) { impl_->debug = on; }
bool SdlRenderBackend::debug_overlay() const { return impl_->debug; }
void SdlRenderBackend::set_frame_ms(double ms) { impl_->frame_ms = ms; }
const SdlRenderBackend::Stats& SdlRenderBackend::stats() const { return impl_->stats; }
PictureTextures& SdlRenderBackend::pictures() { return impl_->pictures; }

void SdlRenderBackend::RenderFrame(Engine& engine) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  m.stats = {};
  m.quality = std::clamp(engine.app.quality_level, 0, 2);
  m.picture_time = engine.time.time();
  m.real_time = engine.time.unscaled_time();
  const PixelRect& vp = m.view.viewport;
  m.ui_scale = vp.h > 0 ? static_cast<float>(vp.h) / kUiReferenceHeight : 1;

  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, kBarColor.r, kBarColor.g, kBarColor.b, kBarColor.a);
  SDL_RenderClear(r);
  if (vp.w <= 0 || vp.h <= 0) return;
  SDL_Rect clip{vp.x, vp.y, vp.w, vp.h};
  SDL_RenderSetClipRect(r, &clip);

  Scene& scene = engine.scene();
  Camera* camera = Camera::Main(scene);
  const std::vector<DrawItem>* ui_items = nullptr;
  std::size_t ui_begin = 0;
  if (camera) {
    BuildRenderList(scene, *camera, m.list);
    m.world_view = m.list.view;
    m.ppu = m.world_view.h > 0 ? static_cast<float>(vp.h) / m.world_view.h : 1;
    Color bg = m.list.background;
    SDL_SetRenderDrawColor(r, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b), 255);
    SDL_RenderFillRect(r, &clip);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < m.list.ui_begin; ++i) {
      const DrawItem& d = m.list.items[i];
      if (d.kind == DrawKind::Sprite) m.DrawSprite(d);
      else if (d.kind == DrawKind::Label) m.DrawLabel(d);
      ++m.stats.world_items;
    }
    m.DrawParticles(scene);
    m.CollectUi(engine, nullptr);
    ui_items = &m.list.items;
    ui_begin = m.list.ui_begin;
  } else {
    SDL_SetRenderDrawColor(r, 26, 28, 36, 255);
    SDL_RenderFillRect(r, &clip);
    m.CollectUi(engine, &m.own_ui);
    ui_items = &m.own_ui;
  }

  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  std::size_t ui_count = ui_items->size() - ui_begin;
  bool looks_match = m.looks.size() == ui_count;
  for (std::size_t i = 0; i < ui_count; ++i) {
    const DrawItem& d = (*ui_items)[ui_begin + i];
    UiLook look = looks_match ? m.looks[i] : UiLook{};
    if (d.kind == DrawKind::UiImage) m.DrawUiImage(d, look);
    else if (d.kind == DrawKind::UiText) m.DrawUiText(d, look);
    ++m.stats.ui_items;
  }
  m.camera_present = camera != nullptr;
  if (m.debug) m.DrawOverlay(engine);
  SDL_RenderSetClipRect(r, nullptr);
  m.text.EndFrame();
  m.pictures.EndFrame();
}

}  // namespace grapnel
