// The windowed game loop: window and renderer set-up, events, fixed-delta frames, pacing,
// resolution changes and the screenshot.
#include "platform/sdl/sdl_game.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/application.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/sdl/device_input.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_render_backend.h"
#include "platform/sdl/view_geometry.h"

namespace grapnel {
namespace {

constexpr const char* kWindowTitle = "Grapnel";
/// A display refresh this close to the target frame rate lets vsync pace the frames.
constexpr int kVsyncTolerance = 1;
/// Sleep until this close to a frame's deadline, then wait out the rest precisely.
constexpr double kSpinSeconds = 0.002;
/// The screenshot is due at the first frame whose end time is this close to the asked time or past.
constexpr double kTimeTolerance = 1e-9;

/// Without a display, draw offscreen and play into the dummy sound device.
void ChooseDrivers() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
}

double Now() { return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency()); }

void WaitUntil(double deadline) {
  double left = deadline - Now();
  if (left > kSpinSeconds) SDL_Delay(static_cast<Uint32>((left - kSpinSeconds) * 1000.0));
  while (Now() < deadline) {
  }
}

/// SDL state that is torn down in reverse order however the run ends.
struct Session {
  Engine& engine;
  bool sdl = false, ttf = false, audio_installed = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlRenderBackend> backend;
  std::vector<SDL_GameController*> pads;

  explicit Session(Engine& e) : engine(e) {}
  ~Session() {
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    // The engine outlives us: give it back a silent backend before the device closes.
    if (audio_installed) engine.audio().SetBackend(std::make_unique<HeadlessAudioBackend>());
    backend.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttf) TTF_Quit();
    if (sdl) SDL_Quit();
  }
};

/// A video driver that shows nothing on a screen.
bool DrawsOffscreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

/// The display's refresh is close enough to `target_fps` for vsync to pace the frames.
bool RefreshMatches(SDL_Window* window, int target_fps) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
         std::abs(mode.refresh_rate - target_fps) <= kVsyncTolerance;
}

/// The game's resolution choice: full screen in the display mode nearest to the asked size (the
/// display keeps its mode when none is near), or a window of that size.
void ApplyResolution(SDL_Window* window, const Resolution& want) {
  if (want.width <= 0 || want.height <= 0) return;
  if (!want.fullscreen) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowResizable(window, SDL_TRUE);
    SDL_SetWindowSize(window, want.width, want.height);
    return;
  }
  SDL_DisplayMode asked{};
  asked.w = want.width;
  asked.h = want.height;
  SDL_DisplayMode nearest{};
  int display = SDL_GetWindowDisplayIndex(window);
  // Leave full screen first: a new mode only takes effect when entering it.
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, want.width, want.height);
  if (display >= 0 && SDL_GetClosestDisplayMode(display, &asked, &nearest)) {
    SDL_SetWindowDisplayMode(window, &nearest);
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0) return;
  }
  SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

SDL_Renderer* MakeRenderer(SDL_Window* window, int target_fps, bool* vsync) {
  *vsync = false;
  // Without a screen there is nothing to accelerate, and probing for GL there only costs.
  if (DrawsOffscreen()) {
    // Also keep SDL from putting a GL renderer behind the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  bool refresh_matches = RefreshMatches(window, target_fps);
  Uint32 flags = SDL_RENDERER_ACCELERATED | (refresh_matches ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  *vsync = r && refresh_matches;
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  return r;
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::string& path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    std::cerr << "grapnel: screenshot: " << SDL_GetError() << "\n";
    return false;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, pixels.data(), w * 3) != 0) {
    std::cerr << "grapnel: screenshot: " << SDL_GetError() << "\n";
    return false;
  }
  std::string error;
  if (!WritePng(path, pixels.data(), w, h, 3, w * 3, &error)) {
    std::cerr << "grapnel: screenshot: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options, std::function<void(Engine&)> before_frame,
                std::function<bool(Engine&)> after_frame) {
  ChooseDrivers();
  Session s(engine);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "grapnel: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  s.sdl = true;
  // Gamepads are welcome but not needed: without the subsystem the keyboard and pointer remain.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) std::cerr << "grapnel: no gamepads: " << SDL_GetError() << "\n";
  if (TTF_Init() == 0) s.ttf = true;
  else std::cerr << "grapnel: no text: " << TTF_GetError() << "\n";

  Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  s.window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                              std::max(1, options.height), window_flags);
  if (!s.window) {
    std::cerr << "grapnel: cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
  bool vsync = false;
  int paced_rate = engine.app.target_frame_rate;
  s.renderer = MakeRenderer(s.window, paced_rate, &vsync);
  const bool paced = !DrawsOffscreen();
  if (!s.renderer) {
    std::cerr << "grapnel: cannot draw: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
  s.backend = std::make_unique<SdlRenderBackend>(s.renderer, engine.options().asset_dir + "/pictures");
  // The sound device opens once the first frame is on screen, so the window shows the game
  // without waiting for the clips its first frame plays; they carry on from where they are.
  bool audio_tried = false;
  auto open_audio = [&] {
    audio_tried = true;
    if (!options.cache_dir.empty()) engine.audio().SetClipCacheDir(options.cache_dir);
    if (auto audio = SdlAudioBackend::Open()) {
      engine.audio().SetBackend(std::move(audio));
      s.audio_installed = true;
    }
  };
  SDL_StartTextInput();

  DeviceInput device;
  ViewGeometry view;
  auto update_view = [&] {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    SDL_GetRendererOutputSize(s.renderer, &dw, &dh);
    view = ViewGeometry::For(ww, wh, dw, dh);
    s.backend->SetView(view);
    bool fullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
    engine.app.screen = {view.viewport.w, view.viewport.h, fullscreen};
  };
  update_view();
  bool cursor_visible = true;

  for (;;) {
    double frame_start = Now();
    double dt = options.fixed_dt > 0 ? options.fixed_dt : 1.0 / std::max(1, engine.app.target_frame_rate);
    // The game's resolution request from the last frame, taken before any window event of this
    // one rewrites engine.app.screen with the current size.
    if (engine.app.resolution_requested) {
      engine.app.resolution_requested = false;
      ApplyResolution(s.window, engine.app.screen);
      update_view();
    }
    // A new target rate keeps vsync only where the display's refresh matches it.
    if (engine.app.target_frame_rate != paced_rate) {
      paced_rate = engine.app.target_frame_rate;
      if (!DrawsOffscreen()) {
        bool want_vsync = RefreshMatches(s.window, paced_rate);
        if (want_vsync != vsync && SDL_RenderSetVSync(s.renderer, want_vsync ? 1 : 0) == 0) vsync = want_vsync;
      }
    }
    engine.input.BeginFrame();
    bool quit = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) quit = true;
      // A gamepad plugged in (or there at the start) is opened so its events arrive.
      if (e.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) s.pads.push_back(pad);
      }
      if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        if (gone) {
          std::erase(s.pads, gone);
          SDL_GameControllerClose(gone);
        }
      }
      if (e.type == SDL_WINDOWEVENT) update_view();
      if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.sym == SDLK_F11) {
          bool fullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
          SDL_SetWindowFullscreen(s.window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          // Leaving a screen mode the game chose gives back an ordinary, resizable window.
          if (fullscreen) SDL_SetWindowResizable(s.window, SDL_TRUE);
          update_view();
        } else if (e.key.keysym.sym == SDLK_F1) {
          s.backend->set_debug_overlay(!s.backend->debug_overlay());
        }
      }
      if (options.device_input) device.Apply(e, view, engine.input);
    }
    if (quit) break;
    update_view();
    if (engine.app.pointer_visible != cursor_visible) {
      cursor_visible = engine.app.pointer_visible;
      SDL_ShowCursor(cursor_visible ? SDL_ENABLE : SDL_DISABLE);
    }

    if (before_frame) before_frame(engine);
    engine.Frame(static_cast<float>(dt));
    s.backend->RenderFrame(engine);
    s.backend->set_frame_ms((Now() - frame_start) * 1000.0);

    if (!options.screenshot_path.empty() && options.screenshot_at >= 0 &&
        engine.time.unscaled_time() + kTimeTolerance >= options.screenshot_at) {
      return SaveScreenshot(s.renderer, options.screenshot_path) ? 0 : 1;
    }
    SDL_RenderPresent(s.renderer);
    if (after_frame && !after_frame(engine)) break;
    if (engine.app.quit_requested()) break;
    if (!audio_tried) open_audio();
    // Vsync paces at the display's rate, which only matches the game's own target.
    if (paced && (!vsync || options.fixed_dt > 0)) WaitUntil(frame_start + dt);
  }
  return 0;
}

}  // namespace grapnel
