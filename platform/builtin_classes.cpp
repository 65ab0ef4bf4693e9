// Registers the engine's own component classes with the scene loader's registry.
#include "platform/builtin_classes.h"

#include "platform/class_info.h"
#include "platform/anim/register_animation.h"
#include "platform/audio/register_audio.h"
#include "platform/particles/register_particles.h"
#include "platform/physics/register_physics.h"
#include "platform/render/register_render.h"
#include "platform/ui/register_ui.h"

namespace grapnel {

void RegisterBuiltinClasses(ClassRegistry& registry) {
  RegisterPhysicsClasses(registry);
  RegisterRenderClasses(registry);
  RegisterUiClasses(registry);
  RegisterAnimationClasses(registry);
  RegisterParticleClasses(registry);
  RegisterAudioClasses(registry);
}

}  // namespace grapnel
