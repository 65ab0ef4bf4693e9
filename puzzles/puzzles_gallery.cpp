// Puzzles, shooting gallery: the marching enemies, the gun and the spawner.
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "game/contact_names.h"
#include "puzzles/puzzles.h"

namespace grapnel {

namespace {
/// The spawner's rhythm: the first enemy this long after the opening, then one per interval.
constexpr float kSpawnInterval = 1;
}  // namespace

void Puzzles::MoveToDir() {
  // A fixed step per timed call, so the march is the same at any frame rate.
  if (TheTraveler) TheTraveler->transform.Translate({dir.x, dir.y, 0});
}

void Puzzles::ShootBullet() {
  if (!ShootPoint || !Bullet) return;
  const Transform& at = ShootPoint->transform;
  if (SceneObject* shot = scene().Clone(*Bullet, at.position(), at.rotation())) shot->SetActive(true);
  if (shotSound) shotSound->Play();
}

void Puzzles::DoRespawnSystem() {
  CancelInvoke("StartSpawnSystem");
  InvokeRepeating("StartSpawnSystem", kSpawnInterval, kSpawnInterval);
}

void Puzzles::StartSpawnSystem() {
  // A closed screen hides the spawner with its board: imps spawned then would pile up unseen and
  // all march at once when the puzzle is opened again.
  if (!object().active_in_hierarchy()) return;
  if (PointToSpawn.empty() || !Spawnthis) return;
  const int pick = engine().random.Range(0, static_cast<int>(PointToSpawn.size()));
  SceneObject* spot = PointToSpawn[pick].get();
  if (!spot) return;
  const Transform& at = spot->transform;
  // The clone goes below the spot's parent, so that it lives on the board and hides with it.
  if (SceneObject* enemy = scene().Clone(*Spawnthis, at.position(), at.rotation(), at.parent())) {
    enemy->name = kEnemyName;
    enemy->SetActive(true);
  }
}

void Puzzles::Clear() {
  CancelInvoke("StartSpawnSystem");
  for (Puzzles* piece : scene().FindAll<Puzzles>(true))
    if (piece->Travel) scene().Destroy(&piece->object());
}

}  // namespace grapnel
