// PuzzleManager: the cursor and its bounds, the keys, closing, the four puzzles' counters and the
// win sequence they share.
#include "puzzles/puzzle_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "game/contact_names.h"
#include "level/manager.h"
#include "objects/level_gate.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "player/player.h"
#include "puzzles/puzzles.h"
#include "puzzles/ui_touches.h"

namespace grapnel {

namespace {

/// A maze move records the piece's place this long after it.
constexpr float kRegisterDelay = 0.1f;
/// The trail angles SpawnParticle draws from, degrees.
constexpr float kParticleAngles[] = {90, 45, 22.5f};
/// A held direction moves the cursor once per this share of a second (one move call per frame at
/// 60 frames a second; at other frame rates each call is scaled so the speed stays the same).
constexpr float kMovesPerSecond = 60;

constexpr int kGalleryGoal = 100;
/// The colour tiles are solved when the count exceeds this.
constexpr int kTilesLastMiss = 14;
constexpr const char* kKillPrefix = "Kill 100: ";
constexpr const char* kWinPrefix = "Win 15: ";

// The win sequence.
constexpr float kSolvedBoardSeconds = 2.5f;
constexpr float kBeforeGateSeconds = 1.5f;
constexpr Color kSolvedCentre{0, 1, 0, 1};
constexpr int kMazeBoard = 1;
constexpr int kGalleryBoard = 2;
constexpr int kTilesBoard = 3;

// The direction flags of ButtonDown and ButtonUp.
constexpr int kRight = 0;
constexpr int kLeft = 1;
constexpr int kUp = 2;
constexpr int kDown = 3;

/// The keys that hold each direction, in the order of the flags above.
struct DirectionKeys {
  const char* key;
  const char* pad;
};
constexpr DirectionKeys kDirectionKeys[] = {
    {"right", "pad right"}, {"left", "pad left"}, {"up", "pad up"}, {"down", "pad down"}};
constexpr const char* kSelectKeys[] = {"return", "pad a"};

}  // namespace

void PuzzleManager::Describe(ClassBuilder<PuzzleManager>& d) {
  GRAPNEL_FIELDS(d, PuzzleMenu, ply, ThePuzzleMenu, NoneUi, NoClicker, clicker, particle, speed, LimitXMin,
      LimitXMax, LimitYMin, LimitYMax, isWalking, Spawning, angle, right, left, up, down, touchIt, PuzzleImage,
      PuzzleCenterImage, FinishedPuzzle, puzzle, Number, Number2, FinishInput, RequiredInput, PuzzleOne, gate,
      OldPos, Register, KillCount, displayKillCount, endSpawn, WinCount, DisplayWinCount, CallIt,
      selectControl, winSound, hitSound, lockSound);
  GRAPNEL_OPERATIONS(d, GoDirectionSide, GoDirectionUp, ButtonDown, ButtonUp, ClickedOn, ClosePuzzle,
      ShowHeroControls, CheckPuzzleFinish, PutLastPos, FinishedPuzzleTwo, CheckPuzzle3, ResetPuzzle3Number,
      CheckPuzzle4, LostPuzzle4, RegisterLastPosition, SpawnParticle);
  GRAPNEL_SEQUENCES(d, DoClose, Puzzle2Done, WinPuzzle3, WinPuzzle4);
}

void PuzzleManager::Start() {
  mang = this;
  ply = Player::ply;
}

bool PuzzleManager::open() const {
  return PuzzleMenu && PuzzleMenu->active_in_hierarchy() && !(ThePuzzleMenu && ThePuzzleMenu->PuzzleFinished);
}

void PuzzleManager::Update() {
  // 1. The bounds hold while a move is under way; the last frame's move is corrected here.
  if (isWalking) ClampCursor();

  const bool is_open = open();
  if (is_open) {
    // 2. The boards are world pieces: they stay on screen, centred on the main camera.
    if (Camera* camera = Camera::Main(scene())) {
      const Vec3 c = camera->transform().position();
      const Vec3 at{c.x, c.y, 0};
      // Moving the screen re-syncs every piece's area, so only when the camera moved.
      if (!SamePosition(PuzzleMenu->transform.position(), at)) PuzzleMenu->transform.SetPosition(at);
    }
    // 3. The keys, as the on-screen controls.
    ReadKeys();
  } else if (right || left || up || down) {
    // A direction held as the screen went away is let go, so it cannot move a later board.
    for (int which : {kRight, kLeft, kUp, kDown}) ButtonUp(which);
  }

  // 4. Each held direction moves the cursor once.
  const float dt = engine().time.delta();
  if (!is_open || dt <= 0) return;
  const float step = dt * kMovesPerSecond;
  if (right) GoDirectionSide(step);
  if (left) GoDirectionSide(-step);
  if (up) GoDirectionUp(step);
  if (down) GoDirectionUp(-step);
}

void PuzzleManager::ReadKeys() {
  // A paused game leaves the keys to the pause screen.
  if (engine().time.scale() <= 0) return;
  engine().ui().HoldKeysForGame();
  const Input& input = engine().input;
  for (int which = 0; which < static_cast<int>(std::size(kDirectionKeys)); ++which) {
    const DirectionKeys& k = kDirectionKeys[which];
    if (input.KeyPressed(k.key) || input.KeyPressed(k.pad)) ButtonDown(which);
    if (input.KeyReleased(k.key) || input.KeyReleased(k.pad)) ButtonUp(which);
  }
  for (const char* key : kSelectKeys) {
    if (!input.KeyPressed(key)) continue;
    if (selectControl) {
      if (selectControl->IsInteractive()) selectControl->on_click.Fire();
    } else {
      ClickedOn();
    }
    break;
  }
}

// --- Cursor ------------------------------------------------------------------------------------

void PuzzleManager::MoveCursor(Vec3 delta) {
  if (NoneUi) {
    if (NoClicker) NoClicker->transform.Translate(delta);
  } else if (clicker) {
    clicker->anchored_position = clicker->anchored_position + delta.xy();
  }
}

void PuzzleManager::GoDirectionSide(float Which) {
  if (Register) Invoke("RegisterLastPosition", kRegisterDelay);
  isWalking = true;
  MoveCursor({speed * Which, 0, 0});
  if (!Spawning) {
    CancelInvoke("SpawnParticle");
    Spawning = true;
  }
}

void PuzzleManager::GoDirectionUp(float Which) {
  if (Register) Invoke("RegisterLastPosition", kRegisterDelay);
  isWalking = true;
  MoveCursor({0, speed * Which, 0});
  if (!Spawning) {
    CancelInvoke("SpawnParticle");
    Spawning = true;
  }
}

void PuzzleManager::ButtonDown(int which) {
  switch (which) {
    case kRight: right = true; break;
    case kLeft: left = true; break;
    case kUp: up = true; break;
    case kDown: down = true; break;
    default: break;
  }
}

void PuzzleManager::ButtonUp(int Which) {
  switch (Which) {
    case kRight: right = false; break;
    case kLeft: left = false; break;
    case kUp: up = false; break;
    case kDown: down = false; break;
    default: break;
  }
  if (!right && !left && !up && !down) {
    CancelInvoke("SpawnParticle");
    isWalking = false;
    Spawning = false;
  }
}

void PuzzleManager::ClampCursor() {
  // One bound at a time: x max, x min, y max, y min; z goes to 0 with each correction.
  auto clamp = [this](Vec2 p, auto set) {
    if (p.x > LimitXMax) set(Vec2{LimitXMax, p.y}), p.x = LimitXMax;
    if (p.x < LimitXMin) set(Vec2{LimitXMin, p.y}), p.x = LimitXMin;
    if (p.y > LimitYMax) set(Vec2{p.x, LimitYMax}), p.y = LimitYMax;
    if (p.y < LimitYMin) set(Vec2{p.x, LimitYMin}), p.y = LimitYMin;
  };
  if (NoneUi) {
    if (!NoClicker) return;
    Transform& t = NoClicker->transform;
    clamp(t.local_position().xy(), [&t](Vec2 p) { t.SetLocalPosition({p.x, p.y, 0}); });
  } else if (clicker) {
    UiRect& rect = *clicker;
    clamp(rect.anchored_position, [&rect](Vec2 p) { rect.anchored_position = p; });
  }
}

bool PuzzleManager::PieceTouchesAWall() const {
  const Area* area = NoClicker->GetComponent<Area>();
  if (!area) return false;
  // A circle round the whole shape: a place it clears keeps even the box's corners off the walls.
  const AreaShape shape = area->shape();
  const Vec3 scale = NoClicker->transform.lossy_scale();
  const float grow = std::max(std::fabs(scale.x), std::fabs(scale.y));
  const float reach = grow * (shape.kind == AreaShape::Kind::Box ? shape.size.Length() / 2 : shape.radius);
  PhysicsWorld& physics = scene().physics();
  physics.Sync();
  for (Area* other : physics.OverlapCircle(NoClicker->transform.position().xy(), reach, LayerBit(NoClicker->layer))) {
    const std::string& name = other->object().name;
    if (name == kBlockerName || name == kTrapBodyName) return true;
  }
  return false;
}

void PuzzleManager::RegisterLastPosition() {
  if (!Register || !OldPos || !NoClicker) return;
  // The registration runs after the frame's move and before physics sees it: a place inside a wall
  // would be where the wall sends the piece back to, and the piece would pass through. Such a
  // place is not registered; the last clear one stays.
  if (PieceTouchesAWall()) return;
  OldPos->transform.SetPosition(NoClicker->transform.position());
}

void PuzzleManager::PutLastPos() {
  CancelInvoke("RegisterLastPosition");
  if (NoClicker && OldPos) NoClicker->transform.SetPosition(OldPos->transform.position());
}

void PuzzleManager::SpawnParticle() {
  const int pick = engine().random.Range(0, static_cast<int>(std::size(kParticleAngles)));
  angle = kParticleAngles[pick];
  if (!particle || !clicker) return;
  const Transform& at = clicker->transform();
  if (SceneObject* trail = scene().Clone(*particle, at.position(), at.rotation()))
    trail->transform.SetLocalRotation({0, 0, angle});
}

// --- The screen ----------------------------------------------------------------------------------

void PuzzleManager::ClickedOn() {
  if (touchIt) touchIt->ClickCheck();
}

void PuzzleManager::ClosePuzzle() {
  if (ply) ply->Stop = false;
  Number = 0;
  Number2 = 0;
  if (touchIt) touchIt->CloseIt();
  SetActiveIfPresent(PuzzleMenu, false);
  if (ThePuzzleMenu) ThePuzzleMenu->CloseSecondPop();
  if (Manager* manager = Manager::manage.get()) manager->SetCamForPuzzle(false);
}

void PuzzleManager::ShowHeroControls() {
  if (Manager* manager = Manager::manage.get()) SetActiveIfPresent(manager->pullButton, true);
  if (ply) ply->ShowAbilityControl();
}

// --- The four puzzles ------------------------------------------------------------------------------

void PuzzleManager::CheckPuzzleFinish() {
  if (FinishInput >= RequiredInput) StartSequence("DoClose");
}

void PuzzleManager::FinishedPuzzleTwo() {
  if (lockSound) lockSound->Play();
  StartSequence("Puzzle2Done");
}

void PuzzleManager::ShowCount(const Ref<TextLabel>& label, const char* prefix, int count) {
  if (label) label->text = prefix + std::to_string(count);
}

void PuzzleManager::CheckPuzzle3() {
  if (KillCount < kGalleryGoal) KillCount += 1;
  ShowCount(displayKillCount, kKillPrefix, KillCount);
  if (hitSound) hitSound->Play();
  if (KillCount < kGalleryGoal) return;
  if (endSpawn) endSpawn->Clear();
  StartSequence("WinPuzzle3");
}

void PuzzleManager::ResetPuzzle3Number() {
  KillCount = 0;
  ShowCount(displayKillCount, kKillPrefix, KillCount);
}

void PuzzleManager::CheckPuzzle4() {
  WinCount += 1;
  ShowCount(DisplayWinCount, kWinPrefix, WinCount);
  if (WinCount <= kTilesLastMiss) return;
  if (CallIt) CallIt->StopItPuzzle4();
  StartSequence("WinPuzzle4");
}

void PuzzleManager::LostPuzzle4() {
  WinCount = 0;
  ShowCount(DisplayWinCount, kWinPrefix, WinCount);
}

// --- The win ---------------------------------------------------------------------------------------

Ref<SceneObject> PuzzleManager::StoneBoard(int index) const {
  if (!ThePuzzleMenu) return {};
  const auto& boards = ThePuzzleMenu->ThePuzzles;
  return index < static_cast<int>(boards.size()) ? boards[index] : Ref<SceneObject>();
}

Sequence PuzzleManager::DoClose() { return Win(PuzzleOne, false); }
Sequence PuzzleManager::Puzzle2Done() { return Win(StoneBoard(kMazeBoard), true); }
Sequence PuzzleManager::WinPuzzle3() { return Win(StoneBoard(kGalleryBoard), true); }
Sequence PuzzleManager::WinPuzzle4() { return Win(StoneBoard(kTilesBoard), true); }

Sequence PuzzleManager::Win(Ref<SceneObject> board, bool close_second_pop) {
  if (winSound) winSound->Play();
  // 1. The solved board stays visible a moment.
  co_await WaitSeconds(kSolvedBoardSeconds);
  // 2. The screen and the board go.
  SetActiveIfPresent(PuzzleMenu, false);
  SetActiveIfPresent(board, false);
  if (close_second_pop && ThePuzzleMenu) ThePuzzleMenu->CloseSecondPop();
  co_await WaitSeconds(kBeforeGateSeconds);
  // 3. The level's pictures show the solved puzzle.
  if (PuzzleCenterImage) PuzzleCenterImage->color = kSolvedCentre;
  if (PuzzleImage) PuzzleImage->picture = FinishedPuzzle;
  // 4. The hero moves again; the stone is done with.
  if (ply) ply->Stop = false;
  if (ThePuzzleMenu) ThePuzzleMenu->PuzzleFinished = true;
  // 5. The exit gate opens.
  if (LevelGate* exit = gate.get()) {
    exit->GateIsOpen = true;
    SetActiveIfPresent(exit->GateHole, true);
    if (auto* box = exit->GetComponent<BoxArea>()) box->enabled = true;
  }
  // 6. The puzzle line, which gives the camera and the controls back when it ends.
  if (ply) ply->PuzzleCallDia();
}

}  // namespace grapnel
