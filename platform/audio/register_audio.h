// Registration of the audio module's component classes with the scene loader.
#pragma once

namespace grapnel {
class ClassRegistry;
/// Makes AudioSource and AudioMixer known to scene files.
void RegisterAudioClasses(ClassRegistry& registry);
}  // namespace grapnel
