// Puzzles: one component that the level designer configures into a puzzle stone in the level or
// any piece on a puzzle board: the key maze's piece, key and killers, point-to-point movers, the
// shooting gallery's marching enemies, bullets, spawner, gun and defence line, and the colour
// tiles' changer, tiles and piece. Each role has its own flag; roles combine on one object.
// Pieces recognise each other by the name of the touching object (game/contact_names.h).
#pragma once

#include <vector>

#include "platform/component.h"

namespace grapnel {

class AudioSource;
class Player;
class PuzzleManager;
class SpriteRenderer;

class Puzzles : public Component {
  GRAPNEL_COMPONENT(Puzzles)
 public:
  // Fields in the order the level designer knows them; run-time state is marked.
  /// Clear: a stone in the level; set: a piece on a board.
  bool PuzzleObject = false;
  /// Stone: the index in ThePuzzles of the board to show. A stone whose ThePuzzles has no board
  /// there ignores the hook.
  int WhichPuzzle = 0;
  /// Stone: the puzzle screen (the manager's PuzzleMenu).
  Ref<SceneObject> Pop;
  /// Stone, optional: a second panel shown with the screen.
  Ref<SceneObject> SecondPop;
  /// Stone: the boards; the key maze, gallery and colour tiles are elements 1, 2 and 3.
  std::vector<Ref<SceneObject>> ThePuzzles;
  /// The hero (state).
  Ref<Player> ply;
  /// Stone: how close (2D, world units) the hero must stand for the hook to open the puzzle.
  float radius = 0;
  /// Stone: solved; the hook no longer opens it (state).
  bool PuzzleFinished = false;
  /// The level's puzzle manager (state; stones, keys and maze pieces).
  Ref<PuzzleManager> man;
  /// Mover: the object that jumps from point to point, every Times seconds. A mover without
  /// points stands still.
  Ref<SceneObject> MoveMe;
  std::vector<Ref<SceneObject>> Points;
  float Times = 0;
  /// Mover: the index of the next point (state).
  int limitPoint = 0;
  bool killer = false;
  bool Walker = false;
  bool Holder = false;
  bool PlayerIs = false;
  /// Killer: where the maze piece is sent.
  Ref<SceneObject> RespawnPoint;
  /// Key: the point on the maze piece that carries it.
  Ref<SceneObject> HoldPoint;
  /// Killer, optional: the key to send home, and its home.
  Ref<SceneObject> key;
  Ref<SceneObject> keyPos;
  /// Marching enemy: the step made every 0.1 s, world units.
  Vec2 dir;
  bool TTrigger = false;
  bool TBullet = false;
  bool Travel = false;
  /// Marching enemy: the object that moves.
  Ref<SceneObject> TheTraveler;
  /// Spawner: the enemy template.
  Ref<SceneObject> Spawnthis;
  /// Gun: where bullets are spawned, and the bullet template.
  Ref<SceneObject> ShootPoint;
  Ref<SceneObject> Bullet;
  /// Spawner: the spots where enemies are spawned; a spawner without any spawns nothing.
  std::vector<Ref<SceneObject>> PointToSpawn;
  /// Stone, optional: the spawner started when the puzzle opens.
  Ref<Puzzles> ThisOneSpawns;
  bool Mange = false;
  bool PlayerGoes = false;
  /// Tile: its colour 0 to 3, or 5 for the white tile; colour piece: the last tile entered (state).
  int NumberMe = 0;
  /// Colour changer: the tiles (each an object named "ColorMatt"), and the colour piece.
  std::vector<Ref<Puzzles>> TheColorMats;
  Ref<Puzzles> Playy;
  /// Colour piece: its changer.
  Ref<Puzzles> mageco;
  /// Set from Org when the colour changes stop; not read (state).
  float CountDown = 0;
  float Org = 0;
  /// Colour piece: it reached the white tile since the last colour change (state).
  bool dontCheck = false;
  /// Colour changer: the interval applied at the next success; 6 at start, 0.1 less per change (state).
  float timeDecrease = 0;
  /// Tile, optional: a glyph drawn on it, one shape per colour, so the colours read without hue.
  Ref<SpriteRenderer> glyph;
  /// Bullet: its flight along its up axis, world units per second, and its life in seconds (0:
  /// until it hits an enemy).
  float flightSpeed = 0;
  float flightSeconds = 0;
  /// Optional sounds: the gun's shot, the key's pickup, the changer's colour change.
  Ref<AudioSource> shotSound;
  Ref<AudioSource> pickupSound;
  Ref<AudioSource> changeSound;

  /// Stones, keys and maze pieces find the hero and the manager; movers, marching enemies and
  /// colour changers start their timed calls. A piece on a hidden board starts when first shown.
  void Start() override;
  /// A bullet flies.
  void Update() override;
  /// A stone opens its puzzle for the hook; pieces react to each other in a fixed order.
  void OnTriggerEnter(Area& other) override;
  /// The stone's radius.
  void DescribeDebug(DebugDraw& draw) const override;

  /// Mover: MoveMe jumps to the next point.
  void MoveMeObject();
  /// Marching enemy: one step of dir.
  void MoveToDir();
  /// Gun: a bullet at ShootPoint.
  void ShootBullet();
  /// Spawner: restarts the one-second spawn rhythm.
  void DoRespawnSystem();
  /// Spawner: one enemy at a random spot.
  void StartSpawnSystem();
  /// Spawner: stops spawning and removes every marching enemy of the scene.
  void Clear();
  /// Colour changer: counts the turn, then new colours and a new white tile.
  void ChangeColors();
  /// Colour changer: a change now, then the rhythm restarts at the current timeDecrease.
  void manualChange();
  /// Colour changer: no more changes.
  void StopItPuzzle4();
  /// Stone: hides SecondPop; nothing on a piece.
  void CloseSecondPop();

  /// The glyph picture that marks a tile number (0 to 3, or 5 for white); empty for others.
  static const char* GlyphFor(int number);

 private:
  /// A stone: the hook hit it from close enough.
  void OpenPuzzle();
  /// Gives a tile a number and its colour and glyph.
  void PaintTile(int number);

  /// Colour changer: StopItPuzzle4 ran; no change paints or schedules anything after it.
  bool stopped_ = false;
};

}  // namespace grapnel
