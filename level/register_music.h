// Registration of the music keeper with the scene loader.
#pragma once

namespace grapnel {

class ClassRegistry;

/// MusicUnDestroyer.
void RegisterMusicClasses(ClassRegistry& registry);

}  // namespace grapnel
