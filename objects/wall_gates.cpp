// WallGates: the sideways shift and the dripping water.
#include "objects/wall_gates.h"

#include "game/contact_names.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/area.h"
#include "platform/scene.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// Seconds between two drops, and before the first.
constexpr float kDropInterval = 3.1f;
/// A drop is removed this many seconds after it appears.
constexpr float kDropLifetime = 3;

}  // namespace

void WallGates::Describe(ClassBuilder<WallGates>& d) {
  GRAPNEL_FIELDS(d, TelePoint, WaterDrop, Drop, DropPoint, TeleportSound);
  GRAPNEL_OPERATIONS(d, DropWaters);
}

void WallGates::Start() {
  if (WaterDrop) InvokeRepeating("DropWaters", kDropInterval, kDropInterval);
}

void WallGates::DropWaters() {
  if (!Drop || !DropPoint) return;
  const Transform& at = DropPoint->transform;
  SceneObject* drop = scene().Clone(*Drop, at.position(), at.rotation());
  scene().Destroy(drop, kDropLifetime);
}

void WallGates::OnTriggerEnter(Area& other) {
  if (WaterDrop || other.object().tag != kPlayerTag || !TelePoint) return;
  Player* hero = Player::ply.get();
  if (!hero) return;
  Transform& t = hero->transform();
  t.SetPosition(Vec3(TelePoint->transform.position().x, t.position().y, 0));
  hero->HookEnded();
  if (TeleportSound) TeleportSound->Play();
}

}  // namespace grapnel
