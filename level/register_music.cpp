// Registration of the music keeper with the scene loader.
#include "level/register_music.h"

#include "level/music_undestroyer.h"
#include "platform/class_info.h"

namespace grapnel {

void RegisterMusicClasses(ClassRegistry& registry) { registry.Register<MusicUnDestroyer>(); }

}  // namespace grapnel
