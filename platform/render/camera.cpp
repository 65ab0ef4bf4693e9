// Camera: screen and world mapping, and the main camera lookup.
#include "platform/render/camera.h"

#include "platform/engine.h"
#include "platform/scene.h"

namespace grapnel {

// Maps between world units and screen pixels, and picks the cameras that count for a scene. Both
// mappings go through ViewRect, which follows the object's position, the half height and the
// screen's aspect, so on a screen of positive size they undo each other. A camera joins the
// engine-wide list when attached and leaves it when destroyed; Main and AnyShows walk that list
// and filter it with Live.
void Camera::Describe(ClassBuilder<Camera>& d) {
  d.Field("orthographicSize", &Camera::orthographic_size).Field("backgroundColor", &Camera::background_color);
}

float Camera::aspect() const {
  const Resolution& s = engine().app.screen;
  return s.width > 0 && s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Rect Camera::ViewRect() const {
  float half_h = orthographic_size;
  float half_w = orthographic_size * aspect();
  Vec2 c = transform().position().xy();
  return {c.x - half_w, c.y - half_h, half_w * 2, half_h * 2};
}

Vec3 Camera::ScreenToWorld(Vec2 screen_px) const {
  const Resolution& s = engine().app.screen;
  Rect view = ViewRect();
  // With an 800 by 600 screen and size 5 at the origin, pixel (400, 300) gives u = v = 0.5 and so
  // world (0, 0). A screen without width maps to the view's middle.
  float u = s.width > 0 ? screen_px.x / static_cast<float>(s.width) : 0.5f;
  float v = s.height > 0 ? screen_px.y / static_cast<float>(s.height) : 0.5f;
  return {view.x + u * view.w, view.y + v * view.h, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  const Resolution& s = engine().app.screen;
  Rect view = ViewRect();
  float u = view.w > 0 ? (world.x - view.x) / view.w : 0.5f;
  float v = view.h > 0 ? (world.y - view.y) / view.h : 0.5f;
  return {u * static_cast<float>(s.width), v * static_cast<float>(s.height)};
}

Camera::~Camera() {
  // The list holds plain pointers, so an attached camera must leave it before its memory goes.
  if (attached_) engine().cameras.Remove(*this);
}

void Camera::Attached() {
  attached_ = true;
  engine().cameras.Add(*this);
}

bool Camera::Live(const Camera& camera, const Scene& scene) {
  const SceneObject& o = camera.object();
  // The list spans the whole engine, hence the scene test.
  return &o.scene() == &scene && !o.destroyed() && o.active_in_hierarchy() && camera.enabled;
}

Camera* Camera::Main(Scene& scene) {
  // The list is in attach order; the lowest serial is the first object made, as a scan would find.
  Camera* tagged = nullptr;
  // Considers tagged cameras too, but is returned only if no live one is tagged.
  Camera* fallback = nullptr;
  auto earlier = [](const Camera* a, const Camera* b) { return !b || a->object().serial() < b->object().serial(); };
  for (Camera* camera : scene.engine().cameras.all()) {
    if (!Live(*camera, scene)) continue;
    if (camera->object().tag == "MainCamera" && earlier(camera, tagged)) tagged = camera;
    if (earlier(camera, fallback)) fallback = camera;
  }
  return tagged ? tagged : fallback;
}

bool Camera::AnyShows(Scene& scene, const Rect& bounds) {
  for (const Camera* camera : scene.engine().cameras.all())
    if (Live(*camera, scene) && bounds.Overlaps(camera->ViewRect())) return true;
  return false;
}

void CameraList::Remove(Camera& camera) {
  for (auto it = cameras_.begin(); it != cameras_.end(); ++it)
    if (*it == &camera) {
      // Erasing in place keeps the others in attach order; the iterator is invalid afterwards,
      // hence the return.
      cameras_.erase(it);
      return;
    }
}

}  // namespace grapnel
