// Registration of the UI module's component classes with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// Canvas, UiRect, UiImage, UiText, Button, Slider, TextField.
void RegisterUiClasses(ClassRegistry& registry);

}  // namespace grapnel
