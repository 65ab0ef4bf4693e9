// Registration of the render module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// SpriteRenderer, Camera, TextLabel.
void RegisterRenderClasses(ClassRegistry& registry);

}  // namespace grapnel
