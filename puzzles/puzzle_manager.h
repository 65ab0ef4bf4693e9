// PuzzleManager: the one controller of a level's puzzle. It moves the cursor, keeps the counters of
// the four puzzles, closes the puzzle screen and plays the win sequence that opens the exit gate.
#pragma once

#include <string>

#include "platform/component.h"

namespace grapnel {

class AudioSource;
class Button;
class LevelGate;
class Player;
class Puzzles;
class SpriteRenderer;
class TextLabel;
class UiRect;
class UiTouches;

class PuzzleManager : public Component {
  GRAPNEL_COMPONENT(PuzzleManager)
 public:
  /// The level's puzzle manager, set when the level starts.
  static inline Ref<PuzzleManager> mang;

  // Fields in the order the level designer knows them; run-time state is marked.
  /// The puzzle screen; hidden on close and on a win. While it is shown it stays centred on the
  /// main camera, so its boards are on screen wherever the hero stands.
  Ref<SceneObject> PuzzleMenu;
  /// The hero (state, from Player.ply at level start).
  Ref<Player> ply;
  /// The stone whose puzzle is open (state).
  Ref<Puzzles> ThePuzzleMenu;
  /// True: the cursor is the board piece NoClicker; false: the interface cursor clicker.
  bool NoneUi = false;
  Ref<SceneObject> NoClicker;
  Ref<UiRect> clicker;
  /// A trail clone for SpawnParticle (nothing schedules it; a move cancels it).
  Ref<SceneObject> particle;
  /// Distance of one move call.
  float speed = 0;
  /// Bounds of the cursor: NoClicker's local position, or clicker's anchored position.
  float LimitXMin = 0;
  float LimitXMax = 0;
  float LimitYMin = 0;
  float LimitYMax = 0;
  bool isWalking = false;
  bool Spawning = false;
  float angle = 0;
  bool right = false;
  bool left = false;
  bool up = false;
  bool down = false;
  /// The pairs puzzle's touch target, which the select control tests.
  Ref<UiTouches> touchIt;
  /// Pictures in the level: PuzzleImage shows FinishedPuzzle, PuzzleCenterImage turns green at the win.
  Ref<SpriteRenderer> PuzzleImage;
  Ref<SpriteRenderer> PuzzleCenterImage;
  std::string FinishedPuzzle;
  /// Not read.
  std::string puzzle;
  /// The numbers of the first and second open pair tiles; 0 means none (state).
  int Number = 0;
  int Number2 = 0;
  /// Pairs matched so far (state).
  int FinishInput = 0;
  /// Pairs needed to solve the pairs puzzle.
  int RequiredInput = 0;
  /// The pairs board.
  Ref<SceneObject> PuzzleOne;
  /// The exit gate that a win opens.
  Ref<LevelGate> gate;
  /// The last registered position of NoClicker (keep it on the board, so it moves with it).
  Ref<SceneObject> OldPos;
  /// Keep OldPos up to date while the piece moves (key maze).
  bool Register = false;
  /// The shooting gallery's count (state) and its label.
  int KillCount = 0;
  Ref<TextLabel> displayKillCount;
  /// The shooting gallery's enemy spawner.
  Ref<Puzzles> endSpawn;
  /// The colour tiles' count (state) and its label.
  int WinCount = 0;
  Ref<TextLabel> DisplayWinCount;
  /// The colour tiles' changer.
  Ref<Puzzles> CallIt;
  /// Optional: the control that Return and the pad's A press while the screen is shown (the
  /// select control of the pairs puzzle, the fire control of the gallery).
  Ref<Button> selectControl;
  /// Optional sounds: a solved puzzle, a gallery hit, the key opening the lock.
  Ref<AudioSource> winSound;
  Ref<AudioSource> hitSound;
  Ref<AudioSource> lockSound;

  /// mang and ply.
  void Start() override;
  /// Clamps the cursor while a move is under way, keeps the shown screen on the camera, reads the
  /// keys, then moves the cursor once for each held direction.
  void Update() override;

  // The screen's controls.
  /// One horizontal move of Which × speed.
  void GoDirectionSide(float Which);
  /// One vertical move of Which × speed.
  void GoDirectionUp(float Which);
  /// Marks a direction held: 0 right, 1 left, 2 up, 3 down; other values do nothing.
  void ButtonDown(int which);
  /// Clears a direction; when none is held, the move ends.
  void ButtonUp(int Which);
  /// The select control: the touch target's ClickCheck().
  void ClickedOn();
  /// Closes the screen without a win; the board and the counters stay as they are.
  void ClosePuzzle();
  /// Shows the hero's pull and ability controls again (bound after ClosePuzzle on the close control).
  void ShowHeroControls();

  // What the pieces call.
  /// A pair matched: the win when FinishInput reaches RequiredInput.
  void CheckPuzzleFinish();
  /// The maze piece hit a wall or trap: back to the last registered position.
  void PutLastPos();
  /// The key reached the lock.
  void FinishedPuzzleTwo();
  /// A gallery hit: one more, to at most 100; the win at 100.
  void CheckPuzzle3();
  /// An enemy crossed the line: the count goes back to 0.
  void ResetPuzzle3Number();
  /// A colour change found the piece on the white tile: one more; the win at 15.
  void CheckPuzzle4();
  /// A colour change found the piece elsewhere: the count goes back to 0.
  void LostPuzzle4();

  // Timed calls.
  void RegisterLastPosition();
  void SpawnParticle();

  // The win sequences.
  Sequence DoClose();
  Sequence Puzzle2Done();
  Sequence WinPuzzle3();
  Sequence WinPuzzle4();

  /// The screen is shown and not yet solved: the keys play it.
  bool open() const;

 private:
  /// The cursor's place for the clamp and the moves: NoClicker or clicker.
  void MoveCursor(Vec3 delta);
  void ClampCursor();
  /// The maze piece overlaps a wall or a trap where it stands now.
  bool PieceTouchesAWall() const;
  void ReadKeys();
  /// The shared shape of the four win sequences; `board` is hidden with the screen.
  Sequence Win(Ref<SceneObject> board, bool close_second_pop);
  /// Element `index` of the open stone's boards, or empty.
  Ref<SceneObject> StoneBoard(int index) const;
  void ShowCount(const Ref<TextLabel>& label, const char* prefix, int count);
};

}  // namespace grapnel
