// Registration of the render module's component classes.
#include "platform/render/register_render.h"

#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"

namespace grapnel {

void RegisterRenderClasses(ClassRegistry& registry) {
  registry.Register<SpriteRenderer>();
  registry.Register<Camera>();
  registry.Register<TextLabel>();
}

}  // namespace grapnel
