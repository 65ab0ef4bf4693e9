// RenderBackend: the seam between the frame loop and whatever draws it (a window, or nothing).
#pragma once

namespace grapnel {

class Engine;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Frame phase 7: draws the current scene after the frame has run.
  virtual void RenderFrame(Engine& engine) = 0;
};

/// Draws nothing: headless runs and tests.
class HeadlessRenderBackend : public RenderBackend {
 public:
  void RenderFrame(Engine&) override {}
};

}  // namespace grapnel
