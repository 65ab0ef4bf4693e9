// SpriteRenderer: world geometry and visibility.
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/render/camera.h"

namespace grapnel {

// Exposes the sprite's fields by name and works out its extent in the world; WorldSize feeds
// WorldBounds, which the visibility tests compare with a camera's view.
void SpriteRenderer::Describe(ClassBuilder<SpriteRenderer>& d) {
  d.Field("picture", &SpriteRenderer::picture)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("sortingOrder", &SpriteRenderer::sorting_order);
}

Vec2 SpriteRenderer::WorldSize() const {
  Vec3 s = transform().lossy_scale();
  // The sign is dropped here and read separately by FlipX and FlipY: width 2 at scale -3 gives 6.
  return {std::fabs(size.x * s.x), std::fabs(size.y * s.y)};
}

Rect SpriteRenderer::WorldBounds() const {
  return Rect::BoundsOfTurned(transform().position().xy(), WorldSize(), transform().rotation());
}

bool SpriteRenderer::IsVisibleTo(const Camera& camera) const {
  // Upright bounds of a turned picture include empty corners, so this can be true with no part of
  // it in view.
  return IsActiveAndEnabled() && WorldBounds().Overlaps(camera.ViewRect());
}

bool SpriteRenderer::IsVisible() const {
  Camera* camera = Camera::Main(scene());
  return camera && IsVisibleTo(*camera);
}

}  // namespace grapnel
