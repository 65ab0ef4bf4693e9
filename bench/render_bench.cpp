// Drawing benchmarks at 1280x720 through SDL's software renderer on the offscreen driver: one frame
// of the game's busiest real scene at each quality level (beside its goal, with the textures it
// remade per frame), one frame of a made-up crowded scene, and the first-use cost of rasterising
// pictures.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "bench/shipped_scenes.h"
#include "app/input_script.h"
#include "app/sim_runner.h"
#include "platform/engine.h"
#include "platform/particles/particle_effect.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/sdl/picture_library.h"
#include "platform/sdl/picture_raster.h"
#include "platform/sdl/picture_textures.h"
#include "platform/sdl/sdl_render_backend.h"
#include "platform/sdl/view_geometry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace {

using namespace grapnel;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTopQuality = 2;
// A steady frame of the busiest shipped scene, at every quality level.
constexpr double kBusiestFrameGoalMs = 4;
// The game's fixed frame step, as `grapnel sim` runs it.
constexpr double kStep = 1.0 / 60.0;
// Play after the opening screens close, so the frame is a steady one (intro over, effects running).
constexpr double kPlaySeconds = 2.0;
// The runner's example scene: shipped for `grapnel sim`, never reached from the game.

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  Window() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  }
  ~Window() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
  }
};

// One rendered frame of the game's busiest real scene. Every scene the game ships is loaded
// through the game's own classes, its opening screens are closed with the start of its input
// solution (or it is simply played for a while), and the scene that draws the most items is the
// one measured, so the figure follows the game as levels are added or grow.

// Loads `scene` in a fresh game engine (store in memory, so saved progress plays no part), plays
// its opening and then kPlaySeconds more, at the game's fixed 60 Hz step. Null if it is refused.
std::unique_ptr<Engine> PlayedScene(const std::string& scene, std::string* error) {
  CommandLine cl;
  cl.scene = scene;
  auto engine = MakeScriptedEngine(cl);
  engine->app.browser_enabled = false;
  engine->app.screen = {kWidth, kHeight, false};
  if (!engine->LoadSceneNow(scene, error)) return nullptr;
  InputScript script;
  if (!InputScript::Parse(bench::OpeningFor(scene, *engine), scene + ".input", &script, error)) return nullptr;
  double seconds = script.last_time() + kPlaySeconds;
  auto frames = static_cast<int>(std::lround(seconds / kStep));
  for (int k = 0; k < frames; ++k) {
    engine->input.BeginFrame();
    script.ApplyDue(*engine, k * kStep);
    engine->Frame(static_cast<float>(kStep));
    // A control the opening could not find (an info screen without friends to pick, keys that
    // do nothing before a friend is chosen) is expected: the other events close the screens.
    engine->ui().TakeScriptProblems();
  }
  return engine;
}

int DrawnItems(const SdlRenderBackend::Stats& s) { return s.world_items + s.ui_items + s.particles; }

// Busiest means the most items drawn in one frame: world sprites and labels, UI images and texts,
// and live particles, counted by the renderer itself at the top quality (every particle drawn).
// Worked out once and printed, so a reader sees why that scene was chosen.
const std::string& BusiestScene(SDL_Renderer* renderer) {
  static const std::string busiest = [&] {
    std::string best;
    int best_items = -1;
    std::fprintf(stderr, "Items drawn per scene after its opening and %.0f s of play:\n", kPlaySeconds);
    for (const std::string& name : bench::ShippedScenes()) {
      std::string error;
      auto engine = PlayedScene(name, &error);
      if (!engine) {
        std::fprintf(stderr, "  %-16s refused: %s\n", name.c_str(), error.c_str());
        continue;
      }
      engine->app.quality_level = kTopQuality;
      SdlRenderBackend backend(renderer, std::string(GRAPNEL_ASSET_DIR) + "/pictures");
      backend.SetView(ViewGeometry::For(kWidth, kHeight, kWidth, kHeight));
      backend.RenderFrame(*engine);
      const auto& s = backend.stats();
      std::fprintf(stderr, "  %-16s world %3d  ui %3d  particles %4d  (showing %s)\n", name.c_str(), s.world_items,
                   s.ui_items, s.particles, engine->scene().name().c_str());
      if (DrawnItems(s) > best_items) best_items = DrawnItems(s), best = name;
    }
    return best;
  }();
  return busiest;
}

void BM_RenderBusiestScene(benchmark::State& state) {
  Window w;
  if (!w.renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  const std::string& scene = BusiestScene(w.renderer);
  std::string error;
  auto engine = scene.empty() ? nullptr : PlayedScene(scene, &error);
  if (!engine) {
    state.SkipWithError(("no scene to draw: " + error).c_str());
    return;
  }
  // Set after play: the game may apply a saved quality when its scenes start.
  engine->app.quality_level = static_cast<int>(state.range(0));
  SdlRenderBackend backend(w.renderer, std::string(GRAPNEL_ASSET_DIR) + "/pictures");
  backend.SetView(ViewGeometry::For(kWidth, kHeight, kWidth, kHeight));
  backend.RenderFrame(*engine);  // pictures and text are made on first use
  std::uint64_t made = backend.pictures().made();
  for (auto _ : state) {
    backend.RenderFrame(*engine);
    SDL_RenderFlush(w.renderer);
  }
  state.SetLabel(scene);
  state.counters["remade"] = static_cast<double>(backend.pictures().made() - made) / static_cast<double>(state.iterations());
  state.counters["goal_ms"] = kBusiestFrameGoalMs;
  state.counters["world"] = backend.stats().world_items;
  state.counters["ui"] = backend.stats().ui_items;
  state.counters["particles"] = backend.stats().particles;
}
BENCHMARK(BM_RenderBusiestScene)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A made-up crowded scene, kept beside the real one: the shipped scenes draw a few dozen items and
// no particles, so this is what shows how drawing scales with hundreds of sprites (turned and
// mirrored ones among them), world labels, buttons and particle effects (glow at quality 2).
constexpr int kSprites = 400, kLabels = 60, kUiButtons = 24, kEffects = 4;
/// Frames played before measuring, so the effects have filled up with live particles.
constexpr int kParticleFillFrames = 90;

const char* const kPictures[] = {"hero", "friend_0", "friend_1", "friend_2", "friend_3", "friend_4", "friend_5",
                                 "friend_6", "coin", "enemy_walker", "pursuer", "portal", "key", "food_apple",
                                 "rotater", "lever_on", "plate", "jail"};

void BuildCrowdedScene(Engine& engine) {
  Scene& scene = engine.scene();
  SceneObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographic_size = 5.5f;
  auto sprite = [&](const char* picture, Vec2 at, Vec2 size, int order) {
    SceneObject* o = scene.CreateObject(picture);
    o->transform.SetPosition({at.x, at.y, 0});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->picture = picture;
    s->size = size;
    s->sorting_order = order;
    return o;
  };
  sprite("background_c2", {0, 0}, {19.6f, 11}, -100);
  sprite("floor_c2", {0, -4.5f}, {20, 2}, -10);
  sprite("wall_c2", {-9, 0}, {2, 8}, -10);
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1 << 24);
  };
  for (int i = 0; i < kSprites; ++i) {
    const char* p = kPictures[i % (sizeof kPictures / sizeof *kPictures)];
    SceneObject* o = sprite(p, {next() * 18 - 9, next() * 10 - 5}, {0.8f, 0.8f}, i % 7);
    if (i % 8 == 0) o->transform.SetRotation(next() * 40 - 20);  // a few turned, like hooks and anchors
    if (i % 3 == 0) o->transform.SetLocalScale({-1, 1, 1});
  }
  for (int i = 0; i < kLabels; ++i) {
    SceneObject* o = scene.CreateObject("Label");
    o->transform.SetPosition({next() * 16 - 8, next() * 9 - 4.5f, 0});
    auto* t = o->AddComponent<TextLabel>();
    t->text = "Label " + std::to_string(i);
    t->font_size = 0.35f;
    t->alignment = "center";
    t->sorting_order = 20;
  }
  for (int i = 0; i < kEffects; ++i) {
    SceneObject* o = scene.CreateObject("Sparks");
    o->transform.SetPosition({-6 + i * 4.0f, 0, 0});
    auto* p = o->AddComponent<ParticleEffect>();
    p->rate = 120;
    p->lifetime = 1.5f;
    p->spread = 360;
    p->max_particles = 200;
  }
  SceneObject* canvas = scene.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < kUiButtons; ++i) {
    SceneObject* b = scene.CreateObject("Button", canvas);
    auto* r = b->AddComponent<UiRect>();
    r->anchor_min = r->anchor_max = r->pivot = {0, 0};
    r->anchored_position = {20.0f + (i % 6) * 205.0f, 20.0f + (i / 6) * 80.0f};
    r->size_delta = {190, 64};
    b->AddComponent<UiImage>()->picture = i % 2 ? "ui_button" : "ui_panel";
    b->AddComponent<Button>()->interactable = i % 5 != 0;
    SceneObject* l = scene.CreateObject("Text", b);
    auto* lr = l->AddComponent<UiRect>();
    lr->anchor_min = {0, 0};
    lr->anchor_max = {1, 1};
    lr->size_delta = {0, 0};
    auto* t = l->AddComponent<UiText>();
    t->text = "Button " + std::to_string(i);
    t->font_size = 26;
    t->alignment = "center";
  }
  scene.Begin("Busy");
}

void BM_RenderCrowdedFrame(benchmark::State& state) {
  Window w;
  if (!w.renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  EngineOptions options;
  options.asset_dir = GRAPNEL_ASSET_DIR;
  Engine engine(options);
  engine.app.quality_level = static_cast<int>(state.range(0));
  engine.app.screen = {kWidth, kHeight, false};
  BuildCrowdedScene(engine);
  for (int i = 0; i < kParticleFillFrames; ++i) {
    engine.input.BeginFrame();
    engine.Frame(static_cast<float>(kStep));
  }
  SdlRenderBackend backend(w.renderer, std::string(GRAPNEL_ASSET_DIR) + "/pictures");
  backend.SetView(ViewGeometry::For(kWidth, kHeight, kWidth, kHeight));
  backend.RenderFrame(engine);  // pictures and text are made on first use
  for (auto _ : state) {
    backend.RenderFrame(engine);
    SDL_RenderFlush(w.renderer);
  }
  state.counters["world"] = backend.stats().world_items;
  state.counters["ui"] = backend.stats().ui_items;
  state.counters["particles"] = backend.stats().particles;
}
BENCHMARK(BM_RenderCrowdedFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RasterizeEveryPicture(benchmark::State& state) {
  PictureLibrary library;
  library.LoadFolder(std::string(GRAPNEL_ASSET_DIR) + "/pictures");
  const int px = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (const std::string& name : library.names()) {
      const Picture* p = library.Find(name);
      float s = static_cast<float>(px) / std::max(p->size.x, p->size.y);
      RgbaImage img = RasterizePicture(*p, 0, std::max(1, static_cast<int>(p->size.x * s)),
                                       std::max(1, static_cast<int>(p->size.y * s)));
      benchmark::DoNotOptimize(img.pixels.data());
    }
  }
  state.counters["pictures"] = static_cast<double>(library.size());
}
BENCHMARK(BM_RasterizeEveryPicture)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
