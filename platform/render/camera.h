// Camera: the orthographic view of the world that the screen shows.
#pragma once

#include "platform/component.h"
#include "platform/render/rect.h"

namespace grapnel {

/// Looks along -z at its object's x, y. The view is always upright (the object's rotation is not
/// applied) and fills the whole screen; letterboxing is the front end's business.
class Camera : public Component {
  GRAPNEL_COMPONENT(Camera)
 public:
  static constexpr float kDefaultOrthographicSize = 5;

  /// Half the view height in world units.
  float orthographic_size = kDefaultOrthographicSize;
  Color background_color{0.10f, 0.11f, 0.14f, 1};

  /// Screen width over height, from engine().app.screen (1 for a degenerate screen).
  float aspect() const;
  /// The world rectangle the screen shows.
  Rect ViewRect() const;
  /// A screen pixel position (origin bottom-left, y up, as Input::pointer) to the world plane z = 0.
  Vec3 ScreenToWorld(Vec2 screen_px) const;
  /// A world position to screen pixels; z is ignored.
  Vec2 WorldToScreen(Vec3 world) const;

  /// The first enabled camera (in object creation order) on an active object of `scene` tagged
  /// "MainCamera", else the first enabled camera on an active object, else null. Does not allocate.
  static Camera* Main(Scene& scene);
  /// Some enabled camera on an active object of `scene` shows part of `bounds`.
  static bool AnyShows(Scene& scene, const Rect& bounds);

  ~Camera() override;
  /// Registers with the engine's camera list.
  void Attached() override;

 private:
  static bool Live(const Camera& camera, const Scene& scene);
  bool attached_ = false;
};

}  // namespace grapnel
