// C4Lvl4: the scripted ending of chapter 4's fourth level. The hero's entry into its trigger area
// wins the level on the spot and takes his controls and the level's buttons away; he is walked to
// a standing point and talks with an enemy in two speech labels while the camera swings to
// whoever speaks; when the scene has dragons, the camera turns to them and they fly off; last, the
// win screen shows. The hero's lines change when his friend is friend 2.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"

namespace grapnel {

class Animator;
class AudioSource;
class Player;
class TextLabel;

class C4Lvl4 : public Component {
  GRAPNEL_COMPONENT(C4Lvl4)
 public:
  // Fields in the order the level designer knows them.

  /// The sequence has been triggered; it never triggers twice.
  bool OnceEnter = false;
  /// Camera speed, world units per second; doubled when the camera turns to the dragons.
  float CamSpeed = 0;
  /// The hero's lines: 0 to 4 normal, 5 to 9 their replacements with friend 2, 10 friend 2's extra
  /// line. A missing entry is typed as an empty line; fewer than 11 keep the normal lines for
  /// friend 2 too.
  std::vector<std::string> Playertalks;
  /// The enemy's lines, 0 to 4; a missing entry is typed as an empty line.
  std::vector<std::string> EnemyTalks;
  /// The hero's and the enemy's speech labels. Optional: without one its lines are not shown and
  /// the conversation keeps its timing.
  Ref<TextLabel> PlayerDil;
  Ref<TextLabel> EnemyDil;
  /// Typing sound. Optional.
  Ref<AudioSource> dialSound;
  /// The hero, taken at level start.
  Ref<Player> ply;
  /// The camera object the sequence moves. Optional: without it the camera stands still.
  Ref<SceneObject> Cam;
  /// Where the hero is walked to. Optional: without it he stays where he entered.
  Ref<SceneObject> PlayerStandingPoint;
  /// Camera spots framing the hero, the enemy and the dragons. Optional: the camera holds still
  /// while its target is missing.
  Ref<SceneObject> CameraStandingPointPlayer;
  Ref<SceneObject> CameraStandingPointEnemy;
  /// The camera's current target; the enemy spot from level start.
  Ref<SceneObject> CurrentPoint;
  Ref<SceneObject> dragonPoint;
  /// Where the dragons fly to. Optional: without it they stay.
  Ref<SceneObject> DragonGoingPoint;
  /// Removed when the sequence starts; empty entries are skipped.
  std::vector<Ref<SceneObject>> DestroyThese;
  /// While true, the dragons fly toward DragonGoingPoint.
  bool GoNowDragon = false;
  /// The dragons. Optional.
  Ref<SceneObject> TheDragons;
  /// The dragons' animation (bool "Flying"); its presence selects the dragon ending.
  Ref<Animator> DragonAnima;
  /// The hero is friend 2 and the replacement lines are in use.
  bool OtherPlayer = false;

  /// Takes the hero and aims the camera target at the enemy spot.
  void Start() override;
  /// Once triggered: the hero and the camera close in on their points (and the hero takes no
  /// input); the dragons fly while sent.
  void Update() override;
  /// A body tagged "Player" entering, the first time only: starts "StartIt", removes DestroyThese
  /// and this object's trigger box.
  void OnTriggerEnter(Area& other) override;

  /// The conversation: the win at once, the lines in turn with the camera swings, the dragons'
  /// departure when present, then the win screen.
  Sequence StartIt();

 private:
  /// Step 1 of the conversation: the level is won and the controls and buttons go.
  void WinAndTakeControls();
  /// The friend 2 check and the swap of the hero's lines.
  void ChooseHeroLines();
  /// Playertalks[i] or EnemyTalks[i], or the empty line when the scene gives fewer.
  std::string HeroLine(int index) const;
  std::string EnemyLine(int index) const;
  /// Clears the label and types the line into it.
  Sequence Say(Ref<TextLabel> label, std::string line);
  /// Holds the line just said, clears its label and swings the camera to the next speaker.
  Sequence HoldThenSwing(Ref<TextLabel> said, Ref<SceneObject> next_speaker);
};

}  // namespace grapnel
