// TheDragon: the final boss of chapter 4, in one of two roles chosen by `DamageTrigger`. The main
// dragon flies between its points, turns its head to the hero and chains random attacks without
// end (fire breath, the dive, explosive balls from the air or the ground, the anger that heals);
// at 0 health it stores the chapter's completion, flies off to its exit point at double speed and
// hands the win to the hero 4 s later. A hit box sits on a body part: each entry of the flying
// hook costs its main dragon one point, and touching it kills the hero.
#pragma once

#include <string>
#include <vector>

#include "game/opening_boss.h"

namespace grapnel {

class Animator;
class AudioSource;
class ParticleEffect;
class SceneObject;
class Slider;
class SpriteRenderer;
class UiImage;

class TheDragon : public OpeningBoss {
  GRAPNEL_COMPONENT(TheDragon)
 public:
  // Fields in the order the level designer and the other components know them.

  /// True on a hit box, false on the main dragon.
  bool DamageTrigger = false;
  /// Normal flight toward Point is on.
  bool DragonGo = false;
  /// Attack flight toward Point + stayDis (x and y) is on.
  bool DragonGo2 = false;
  /// On a hit box: the dragon that takes its damage. Empty: hook hits are not counted anywhere.
  Ref<TheDragon> mainDragon;
  /// The health indicator, green or red. Optional.
  Ref<UiImage> HealthImage;
  /// The head that turns to aim. Optional.
  Ref<SceneObject> DragonsHead;
  /// What the head aims at; empty at level start: the level's hero.
  Ref<SceneObject> TheTarget;
  /// The body's animation (bools "Flying", "Healing", trigger "GoFire") and the head's ("GoFire").
  Ref<Animator> DragonAnima;
  Ref<Animator> DragonHeadAnima;
  /// The fire breath.
  Ref<ParticleEffect> FireMouth;
  /// The explosive ball template, cloned at ExplosivePoint.
  Ref<SceneObject> ExplosiveBall;
  Ref<SceneObject> ExplosivePoint;
  /// Current health; the scene gives the start value, which is the bar's maximum.
  int Health = 0;
  /// The health bar. Optional.
  Ref<Slider> HealthDisplay;
  /// Flight speed, world units per second (halved in the flying attack, doubled at the death).
  float Speed = 0;
  /// The body that flies.
  Ref<SceneObject> TheDragonItSelf;
  /// The current flight target, one of Points; empty when that point is missing: no flight.
  Ref<SceneObject> Point;
  /// 0 hover and fire, 1 dive, 2 flying attack, 3 ground, 4 anger, 5 exit after the death.
  std::vector<Ref<SceneObject>> Points;
  /// The attack sequences by attack index; index 5 runs only at 25 health or below.
  std::vector<std::string> FunctionNames;
  /// The attack index picked last.
  int WhichFunction = 0;
  /// Degrees added to the head's aim (the angle at which the head's picture points at +x).
  float value = 0;
  /// The pictures recoloured in anger mode.
  std::vector<Ref<SpriteRenderer>> DragonSprites;
  /// The pictures' own colours, recorded at level start.
  std::vector<Color> OrgColors;
  /// One colour per picture for anger mode; a picture without one keeps its colour.
  std::vector<Color> AngerColors;
  /// Not read by the dragon.
  std::vector<Color> BeastModeColors;
  /// Offset added to the target in the attack flight (x and y).
  Vec3 stayDis;
  /// 0 fire sound, 1 attack and anger sound. A missing one is not played.
  std::vector<Ref<AudioSource>> DragonAudio;
  /// On a hit box: the hook is inside, and further hook hits wait until it leaves.
  bool Again = false;

  /// Main dragon: records the pictures' colours, zooms out for the arena, fills the bar and
  /// starts the flying animation. A hit box does nothing.
  void Start() override;
  /// Main dragon: the head aims at TheTarget, then the flight step of the mode that is on.
  void Update() override;
  /// Hit box: the flying hook costs the main dragon a point (once until it leaves); the hero's
  /// body is killed under the hazard rules.
  void OnTriggerEnter(Area& other) override;
  /// Hit box: the hook leaving lets the next entry count.
  void OnTriggerExit(Area& other) override;

  /// Starts the fight: the arena zoom, the flight toward Points[0] and the fire breath (nothing on
  /// a hit box).
  void StartTheDragon();
  /// One point off (nothing at 0 or below); at 0 the dragon is beaten: the hero is made safe, the
  /// attacks stop, the exit flight starts at double speed and "WinThis" follows in 4 s.
  void TakeDamage();
  /// The win: the healing pose, the hero's win, the chapter's keys.
  void WinThis();
  /// The level has come into play (its opening line ended): the fight starts, once; nothing on a
  /// hit box or once the dragon is beaten.
  void doCycle() override;

  // The attacks, started by name from FunctionNames; each ends by picking the next.
  Sequence DoFire();
  Sequence DoAttack();
  Sequence DoExplode();
  Sequence FlyingAttack();
  Sequence GroundAttack();
  Sequence AngerMode();

 private:
  /// Picks a random attack (5 becomes 2 above 25 health) and starts it; a name that is no
  /// sequence of the dragon starts nothing, and the chain ends there.
  void DragonAction();
  /// The level manager's camera to the arena's size (nothing without a manager).
  void SetArenaZoom();
  /// Point = Points[index], or empty when the list has no such entry.
  void FlyTo(int index);
  /// The animation parameters, on whichever animators are present.
  void SetFlying(bool on);
  void SetHealing(bool on);
  void GoFireBoth();
  void GoFireHead();
  void PlayAudio(int index);
  void PlayFire();
  /// A ball at ExplosivePoint, taken from the pool when one is free.
  void CloneBall();
  void ShowHealth();
  void TintHealth(Color color);
  /// The inactive copies of ExplosiveBall that attacks take before cloning afresh.
  void FillBallPool();

  /// The fight was started by the level's opening.
  bool started_ = false;
  /// The inactive root holding the pool's unused first copies.
  Ref<SceneObject> pool_holder_;
  std::vector<Ref<SceneObject>> balls_;
};

}  // namespace grapnel
