// SdlRenderBackend: draws a frame of the engine with SDL2's renderer (world, particles, UI, overlay).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render_backend.h"
#include "platform/sdl/view_geometry.h"

struct SDL_Renderer;

namespace grapnel {

class PictureTextures;

/// The world is drawn through the main camera into the letterboxed 16:9 viewport (bars around it
/// in a dark colour), then particles, then every canvas's UI, then the debug overlay when it is on.
/// Quality 0 draws half the particles, no sprite shadows and shadowed light text; 1 adds sprite
/// shadows, parallax layers and every particle; 2 adds soft shadows, particle glow and outlined text.
class SdlRenderBackend final : public RenderBackend {
 public:
  /// Reads the pictures of `picture_folder`; fonts come from the system's DejaVu files.
  SdlRenderBackend(SDL_Renderer* renderer, const std::string& picture_folder);
  ~SdlRenderBackend() override;

  /// Where to draw; call when the window changes.
  void SetView(const ViewGeometry& view);
  const ViewGeometry& view() const;
  void set_debug_overlay(bool on);
  bool debug_overlay() const;
  /// Shown by the overlay: the last frame's time in milliseconds.
  void set_frame_ms(double ms);

  /// Draws the current scene into the renderer's target. It does not present.
  void RenderFrame(Engine& engine) override;

  struct Stats {
    int world_items = 0;
    int ui_items = 0;
    int particles = 0;
  };
  /// Counts of the last frame.
  const Stats& stats() const;
  PictureTextures& pictures();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace grapnel
