// Puzzles: the start of each role, the stone opening its puzzle, the piece contacts in their order,
// the key maze's movers, and the glyphs of the colour tiles.
#include "puzzles/puzzles.h"

#include "game/contact_names.h"
#include "level/manager.h"
#include "platform/audio/audio_source.h"
#include "platform/debug_draw.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "player/hazards.h"
#include "player/player.h"
#include "puzzles/puzzle_manager.h"

namespace grapnel {

namespace {

constexpr float kMarchInterval = 0.1f;
constexpr float kFirstColourChange = 3;
constexpr float kColourInterval = 6;
/// The tile number of the white tile, the one the colour piece must reach.
constexpr int kWhiteTile = 5;
constexpr Color kOnWhiteTint{0.75f, 1, 0.75f, 1};
constexpr Color kPlainTint{1, 1, 1, 1};
constexpr Color kStoneRadiusColor{0.5f, 1, 0.6f, 1};

/// The manager a piece reports to: its own `man`, else the level's.
PuzzleManager* ManagerOf(const Ref<PuzzleManager>& man) {
  return man ? man.get() : PuzzleManager::mang.get();
}

/// The level's puzzle manager: the registered one, or the first in the scene (a stone may start
/// before the manager does).
Ref<PuzzleManager> FindManager(Scene& scene) {
  if (PuzzleManager::mang) return PuzzleManager::mang;
  auto all = scene.FindAll<PuzzleManager>();
  return all.empty() ? Ref<PuzzleManager>() : Ref<PuzzleManager>(all.front());
}

void PlayIfPresent(const Ref<AudioSource>& sound) {
  if (sound) sound->Play();
}

}  // namespace

void Puzzles::Describe(ClassBuilder<Puzzles>& d) {
  GRAPNEL_FIELDS(d, PuzzleObject, WhichPuzzle, Pop, SecondPop, ThePuzzles, ply, radius, PuzzleFinished, man,
      MoveMe, Points, Times, limitPoint, killer, Walker, Holder, PlayerIs, RespawnPoint, HoldPoint, key, keyPos,
      dir, TTrigger, TBullet, Travel, TheTraveler, Spawnthis, ShootPoint, Bullet, PointToSpawn, ThisOneSpawns,
      Mange, PlayerGoes, NumberMe, TheColorMats, Playy, mageco, CountDown, Org, dontCheck, timeDecrease, glyph,
      flightSpeed, flightSeconds, shotSound, pickupSound, changeSound);
  GRAPNEL_OPERATIONS(d, MoveMeObject, MoveToDir, ShootBullet, DoRespawnSystem, StartSpawnSystem, Clear,
      ChangeColors, manualChange, StopItPuzzle4, CloseSecondPop);
}

void Puzzles::Start() {
  // 1. Stones, keys and maze pieces know the hero and the manager; a stone needs nothing more.
  if (!PuzzleObject || Holder || PlayerIs) {
    ply = Player::ply;
    man = FindManager(scene());
    if (!PuzzleObject) return;
  }
  // 2. Mover.
  if (Walker) InvokeRepeating("MoveMeObject", Times, Times);
  // 3. Marching enemy.
  if (Travel) InvokeRepeating("MoveToDir", 0, kMarchInterval);
  // A bullet that meets nothing goes when its flight ends.
  if (TBullet && flightSeconds > 0) scene().Destroy(&object(), flightSeconds);
  // 4. Colour changer.
  if (Mange) {
    timeDecrease = kColourInterval;
    InvokeRepeating("ChangeColors", kFirstColourChange, kColourInterval);
  }
}

void Puzzles::Update() {
  if (TBullet && flightSpeed != 0)
    transform().Translate(Vec3(transform().up() * (flightSpeed * engine().time.delta())));
}

// --- The stone -------------------------------------------------------------------------------------

void Puzzles::OpenPuzzle() {
  // A stone without the board it names, without a screen or without a manager would freeze the
  // hero with nothing to play: it ignores the hook.
  if (WhichPuzzle < 0 || WhichPuzzle >= static_cast<int>(ThePuzzles.size())) return;
  SceneObject* board = ThePuzzles[WhichPuzzle].get();
  PuzzleManager* manager = man ? man.get() : FindManager(scene()).get();
  if (!board || !Pop || !manager) return;

  manager->ThePuzzleMenu = this;
  Pop->SetActive(true);
  SetActiveIfPresent(SecondPop, true);
  board->SetActive(true);
  if (Player* hero = ply ? ply.get() : Player::ply.get()) {
    hero->Stop = true;
    if (hero->AbilltyButton) hero->AbilltyButton->object().SetActive(false);
  }
  if (Manager* level = Manager::manage.get()) {
    SetActiveIfPresent(level->pullButton, false);
    level->SetCamForPuzzle(true);
  }
  if (ThisOneSpawns) ThisOneSpawns->DoRespawnSystem();
}

void Puzzles::CloseSecondPop() {
  if (!PuzzleObject) SetActiveIfPresent(SecondPop, false);
}

void Puzzles::DescribeDebug(DebugDraw& draw) const {
  if (!PuzzleObject) draw.Circle(transform().position().xy(), radius, kStoneRadiusColor);
}

// --- Contacts --------------------------------------------------------------------------------------

void Puzzles::OnTriggerEnter(Area& other) {
  SceneObject& body = other.object();
  if (body.destroyed() || object().destroyed()) return;

  // The stone: a hook hit from close enough opens the puzzle.
  if (!PuzzleObject) {
    if (PuzzleFinished || !IsHookHit(body)) return;
    Player* hero = ply ? ply.get() : Player::ply.get();
    if (!hero || Distance2D(transform().position(), hero->transform().position()) > radius) return;
    OpenPuzzle();
    return;
  }

  // 1. Colour piece on a tile.
  if (PlayerGoes && !dontCheck && body.name == kColorMattName) {
    if (Puzzles* tile = body.GetComponent<Puzzles>()) NumberMe = tile->NumberMe;
    auto* sprite = GetComponent<SpriteRenderer>();
    if (NumberMe == kWhiteTile) {
      dontCheck = true;
      if (sprite) sprite->color = kOnWhiteTint;
      if (mageco) mageco->manualChange();
    } else if (sprite) {
      sprite->color = kPlainTint;
    }
  }
  // 2. Bullet on an enemy.
  if (TBullet && body.name == kEnemyName) {
    if (PuzzleManager* manager = ManagerOf(man)) manager->CheckPuzzle3();
    scene().Destroy(&body);
    scene().Destroy(&object());
    return;
  }
  // 3. An enemy through the defence line.
  if (TTrigger && body.name == kEnemyName) {
    scene().Destroy(&body);
    if (PuzzleManager* manager = ManagerOf(man)) manager->ResetPuzzle3Number();
  }
  // 4. Maze piece on a wall or trap.
  if (PlayerIs && (body.name == kBlockerName || body.name == kTrapBodyName))
    if (PuzzleManager* manager = ManagerOf(man)) manager->PutLastPos();
  // 5. A killer catches the maze piece: the key goes home, the piece to its start.
  if (killer && body.name == kThisIsPlayerName) {
    if (key && keyPos) {
      key->transform.SetPosition(keyPos->transform.position());
      key->transform.SetParent(keyPos.get());
    }
    if (RespawnPoint) body.transform.SetPosition(RespawnPoint->transform.position());
  }
  // 6. The key: picked up by the maze piece, or into the lock.
  if (Holder && body.name == kThisIsPlayerName && HoldPoint) {
    transform().SetPosition(HoldPoint->transform.position());
    transform().SetParent(HoldPoint.get());
    PlayIfPresent(pickupSound);
  }
  if (Holder && body.name == kLockerToOpenName) {
    if (PuzzleManager* manager = ManagerOf(man)) manager->FinishedPuzzleTwo();
    scene().Destroy(&object());
  }
}

// --- Movers ----------------------------------------------------------------------------------------

void Puzzles::MoveMeObject() {
  if (Points.empty()) return;
  if (limitPoint < 0 || limitPoint >= static_cast<int>(Points.size())) limitPoint = 0;
  if (MoveMe && Points[limitPoint]) MoveMe->transform.SetPosition(Points[limitPoint]->transform.position());
  limitPoint += 1;
  if (limitPoint >= static_cast<int>(Points.size())) limitPoint = 0;
}

}  // namespace grapnel
