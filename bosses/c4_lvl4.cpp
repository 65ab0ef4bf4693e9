// C4Lvl4: the trigger, the per-frame walk of the hero and swing of the camera, the dragons'
// flight, and the conversation "StartIt" with its fixed order of lines, waits and camera spots.
#include "bosses/c4_lvl4.h"

#include <utility>
#include <vector>

#include "game/contact_names.h"
#include "game/typed_text.h"
#include "level/manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/area.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene.h"
#include "platform/ui/ui_image.h"
#include "player/player.h"

namespace grapnel {

namespace {

/// The hero's walk to the standing point, world units per second.
constexpr float kHeroWalkSpeed = 4;
/// The dragons' flight to their going point, world units per second.
constexpr float kDragonFlySpeed = 3;
/// Unscaled seconds after each typed character.
constexpr double kCharSeconds = 0.04;
/// The first wait, before the camera turns to the enemy: shorter when the dragons take off first.
constexpr double kFirstWaitWithDragons = 2;
constexpr double kFirstWaitWithoutDragons = 3;
/// A line stays this long before its label is cleared.
constexpr double kLineHold = 4;
/// The camera's swing before the next speaker starts.
constexpr double kSwingWait = 1;
/// Between the two halves of the hero's split line, and before the enemy's last line runs on.
constexpr double kShortPause = 1;
/// The camera holds on the dragons this long before they leave.
constexpr double kDragonLook = 4;
/// From the dragons' departure (or the hero's last line) to the win screen.
constexpr double kBeforeWinScreen = 2.5;
constexpr float kDragonCamSpeedFactor = 2;
/// The friend whose lines replace the hero's normal ones.
constexpr int kOtherFriend = 2;
/// Playertalks: the normal lines start at 0, their replacements at 5, the extra line is 10.
constexpr int kHeroLineCount = 5;
constexpr int kReplacementFirst = 5;
constexpr int kExtraLine = 10;
constexpr const char* kFlyingBool = "Flying";
constexpr const char* kSpace = " ";

}  // namespace

void C4Lvl4::Describe(ClassBuilder<C4Lvl4>& d) {
  GRAPNEL_FIELDS(d, OnceEnter, CamSpeed, Playertalks, EnemyTalks, PlayerDil, EnemyDil, dialSound, ply, Cam,
      PlayerStandingPoint, CameraStandingPointPlayer, CameraStandingPointEnemy, CurrentPoint, dragonPoint,
      DragonGoingPoint, DestroyThese, GoNowDragon, TheDragons, DragonAnima, OtherPlayer);
  GRAPNEL_SEQUENCES(d, StartIt);
}

void C4Lvl4::Start() {
  ply = Player::ply;
  CurrentPoint = CameraStandingPointEnemy;
}

void C4Lvl4::Update() {
  const float dt = engine().time.delta();
  // The hero and the camera close in on their points, from the trigger on for good.
  if (OnceEnter) {
    if (Player* hero = ply.get()) {
      // Kept off: the end of a respawn's protection would give the input back.
      hero->WaitforStart = false;
      if (PlayerStandingPoint) {
        Transform& t = hero->transform();
        t.SetPosition(StepToward3D(t.position(), PlayerStandingPoint->transform.position(), kHeroWalkSpeed * dt));
      }
    }
    if (Cam && CurrentPoint) {
      Transform& t = Cam->transform;
      t.SetPosition(StepToward3D(t.position(), CurrentPoint->transform.position(), CamSpeed * dt));
    }
  }
  // The dragons fly while sent.
  if (GoNowDragon && TheDragons && DragonGoingPoint) {
    Transform& t = TheDragons->transform;
    t.SetPosition(StepToward2D(t.position(), DragonGoingPoint->transform.position(), kDragonFlySpeed * dt));
  }
}

void C4Lvl4::OnTriggerEnter(Area& other) {
  if (OnceEnter || other.object().tag != kPlayerTag) return;
  // Once only.
  OnceEnter = true;
  StartSequence("StartIt");
  // What the scene wants gone.
  for (const Ref<SceneObject>& gone : DestroyThese)
    if (gone) scene().Destroy(gone.get());
  // The trigger box goes, so nothing fires again.
  std::vector<Area*> triggers;
  for (const auto& component : object().components())
    if (IsA<Area>(*component) && static_cast<Area&>(*component).is_trigger)
      triggers.push_back(static_cast<Area*>(component.get()));
  for (Area* area : triggers) scene().DestroyComponent(area);
}

std::string C4Lvl4::HeroLine(int index) const {
  return index < static_cast<int>(Playertalks.size()) ? Playertalks[index] : std::string();
}

std::string C4Lvl4::EnemyLine(int index) const {
  return index < static_cast<int>(EnemyTalks.size()) ? EnemyTalks[index] : std::string();
}

Sequence C4Lvl4::Say(Ref<TextLabel> label, std::string line) {
  ClearLine(label);
  co_await TypeLine(label, dialSound, std::move(line), kCharSeconds);
}

Sequence C4Lvl4::HoldThenSwing(Ref<TextLabel> said, Ref<SceneObject> next_speaker) {
  co_await WaitSeconds(kLineHold);
  ClearLine(said);
  CurrentPoint = next_speaker;
  co_await WaitSeconds(kSwingWait);
}

void C4Lvl4::WinAndTakeControls() {
  Manager* manager = Manager::manage.get();
  if (manager) {
    manager->UnlockNextLevel();
    manager->TimerSet();
  }
  Player* hero = ply.get();
  if (hero) {
    hero->GameWon = true;
    // From here the walk and the conversation are the game's: taps and the pull key do nothing.
    hero->WaitforStart = false;
  }
  if (manager) {
    if (manager->MainFace) manager->MainFace->SetActive(false);
    manager->StopFollowing = true;
  }
  if (hero) hero->HookEnded();
  if (manager && manager->pullButton) manager->pullButton->SetActive(false);
  if (hero && hero->AbilltyButton) hero->AbilltyButton->object().SetActive(false);
  if (Animator* dragons = DragonAnima.get()) dragons->SetBool(kFlyingBool, true);
}

void C4Lvl4::ChooseHeroLines() {
  Player* hero = Player::ply.get();
  if (!hero || !hero->Image) return;
  const bool friend_two = kOtherFriend < static_cast<int>(hero->Charcters.size()) &&
                          hero->Image->picture == hero->Charcters[kOtherFriend];
  // Without the full set of eleven lines the normal conversation plays for friend 2 as well.
  if (!friend_two || static_cast<int>(Playertalks.size()) <= kExtraLine) return;
  OtherPlayer = true;
  for (int i = 0; i < kHeroLineCount; ++i) Playertalks[i] = Playertalks[kReplacementFirst + i];
}

Sequence C4Lvl4::StartIt() {
  // The win, and whose lines the hero speaks.
  WinAndTakeControls();
  ChooseHeroLines();
  const bool dragons = static_cast<bool>(DragonAnima);

  co_await WaitSeconds(dragons ? kFirstWaitWithDragons : kFirstWaitWithoutDragons);
  CurrentPoint = CameraStandingPointEnemy;
  co_await WaitSeconds(kSwingWait);

  // The speakers take turns; after each line the camera swings to the other one.
  co_await Say(EnemyDil, EnemyLine(0));
  co_await HoldThenSwing(EnemyDil, CameraStandingPointPlayer);
  co_await Say(PlayerDil, HeroLine(0));
  co_await HoldThenSwing(PlayerDil, CameraStandingPointEnemy);
  co_await Say(EnemyDil, EnemyLine(1));
  co_await HoldThenSwing(EnemyDil, CameraStandingPointPlayer);

  // The hero's split line: the second half runs on in the same label.
  co_await Say(PlayerDil, HeroLine(1));
  if (PlayerDil) PlayerDil->text += kSpace;
  co_await WaitSeconds(kShortPause);
  co_await TypeLine(PlayerDil, dialSound, HeroLine(2), kCharSeconds);
  co_await HoldThenSwing(PlayerDil, CameraStandingPointEnemy);

  co_await Say(EnemyDil, EnemyLine(2));
  co_await HoldThenSwing(EnemyDil, CameraStandingPointPlayer);
  co_await Say(PlayerDil, HeroLine(3));
  co_await HoldThenSwing(PlayerDil, CameraStandingPointEnemy);

  co_await Say(EnemyDil, EnemyLine(3));
  if (OtherPlayer) {
    // Friend 2 answers once more before the enemy's last line.
    co_await HoldThenSwing(EnemyDil, CameraStandingPointPlayer);
    co_await Say(PlayerDil, HeroLine(kExtraLine));
    co_await HoldThenSwing(PlayerDil, CameraStandingPointEnemy);
  } else {
    // The enemy's last two lines share its label; the camera stays on it.
    co_await WaitSeconds(kShortPause);
    ClearLine(PlayerDil);
  }
  co_await TypeLine(EnemyDil, dialSound, EnemyLine(4), kCharSeconds);
  co_await HoldThenSwing(EnemyDil, CameraStandingPointPlayer);

  // The hero's last line stays shown.
  co_await Say(PlayerDil, HeroLine(4));

  // The dragons' departure.
  if (dragons) {
    co_await WaitSeconds(kLineHold);
    CurrentPoint = dragonPoint;
    CamSpeed *= kDragonCamSpeedFactor;
    co_await WaitSeconds(kDragonLook);
    GoNowDragon = true;
  }
  co_await WaitSeconds(kBeforeWinScreen);

  if (Manager* manager = Manager::manage.get())
    if (manager->WinScreen) manager->WinScreen->SetActive(true);
}

}  // namespace grapnel
