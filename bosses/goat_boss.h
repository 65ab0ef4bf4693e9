// GoatBoss: the last boss of the game. Its body hovers toward an anchor point; every attack cycle
// picks an attack at random (swords, fireballs, flying skulls, arrow volleys, the dragon pair, or
// the healing retreat at half health or below), starts it and types its taunt. Only the hook
// entering its trigger area hurts it, one point a time; while the hook is in the ring around it a
// blocker appears where the hook is. At 0 it stores the chapter's completion, stops fighting, types
// its last line, breaks into pieces and hands the win to the hero.
#pragma once

#include <string>
#include <vector>

#include "game/opening_boss.h"

namespace grapnel {

class Animator;
class AudioSource;
class Body;
class ParticleEffect;
class Slider;
class SpriteRenderer;
class TextLabel;

class GoatBoss : public OpeningBoss {
  GRAPNEL_COMPONENT(GoatBoss)
 public:
  // Fields in the order the level designer knows them.

  /// The blocker alive now (cloned from Blocker); empty when there is none.
  Ref<SceneObject> blockerOut;
  /// The boss body: its position is the boss position. Without it nothing moves or teleports.
  Ref<SceneObject> Parent;
  /// The hero's hook head; only its position is read.
  Ref<SceneObject> TheHook;
  /// Cloned at the hook while it is in the ring. Empty: no blocker.
  Ref<SceneObject> Blocker;
  /// The hero's object, carrying the Player.
  Ref<SceneObject> ThePlayers;
  /// Outer and inner radius of the blocker ring, world units.
  float Radius = 0;
  float Radius2 = 0;
  /// One taunt per attack index, parallel to Actions (a missing entry types nothing).
  std::vector<std::string> Talk;
  /// The boss's speech. Optional: lines are then not shown, their waits still run.
  Ref<TextLabel> Dial;
  /// Typing sound. Optional.
  Ref<AudioSource> dialSound;
  /// A falling sword. Empty: the sword attack clones nothing.
  Ref<SceneObject> TheSword;
  /// Sword spawn points; the sword attack shifts them sideways.
  std::vector<Ref<SceneObject>> SwordPoints;
  /// Home positions of the sword points, one per entry of SwordPoints.
  std::vector<Ref<SceneObject>> SwordPointsOriginal;
  /// Swords spawned and not yet cleared.
  std::vector<Ref<SceneObject>> AllSwords;
  /// Hover speed, world units per second.
  float Speed = 0;
  /// [0] the hover target (rewritten by the fireball attack), [1] home, [2] the fireball point.
  std::vector<Ref<SceneObject>> GoatPoints;
  /// A fireball and its four spawn points (the second's rotation also serves the third and fourth).
  Ref<SceneObject> FireBall;
  Ref<SceneObject> BallPoint;
  Ref<SceneObject> BallPoint2;
  Ref<SceneObject> BallPoint3;
  Ref<SceneObject> BallPoint4;
  /// A flying enemy carrying TheSkeletons, and where they come from.
  Ref<SceneObject> FlyingEnemy;
  std::vector<Ref<SceneObject>> FlyPoints;
  /// Attack sequence names by attack index: [0] "DoSwords", [3] "HealthLow".
  std::vector<std::string> Actions;
  /// Per attack index: seconds that set the length of its attack cycle.
  std::vector<float> WaitForNext;
  int Health = 0;
  /// The health bar; its maximum is the start health. Optional.
  Ref<Slider> HealthDisplay;
  bool Dead = false;
  /// True while the healing retreat holds the boss at a teleport point.
  bool healing = false;
  /// Teleport points of the healing retreat; [0] is also where the boss returns to.
  std::vector<Ref<SceneObject>> GoToPoints;
  /// The teleport puff. Optional.
  Ref<ParticleEffect> Effect;
  /// Start health / 2, truncated.
  int halfHealth = 0;
  /// Index into GoToPoints of the last teleport.
  int LastPoint = 0;
  /// The boss picture, hidden at death.
  Ref<SpriteRenderer> BossSprite;
  /// The pieces shown at death.
  Ref<SceneObject> DeadHead;
  Ref<SceneObject> DeadBody;
  /// Not read by the boss.
  Ref<SceneObject> DeadEffect;
  /// Pieces thrown when the boss breaks.
  std::vector<Ref<Body>> Explode;
  /// 126 arrow points in four volleys (0-18, 19-36, 37-81, 82-125); empty entries are skipped.
  std::vector<Ref<SceneObject>> ArrowPoint;
  Ref<SceneObject> TheArrow;
  /// The dragon pair, inactive until summoned, and where it flies.
  Ref<SceneObject> TheDragons;
  Ref<SceneObject> ClosePoint;
  Ref<SceneObject> LeavePoint;
  /// The dragons' current target: ClosePoint or LeavePoint.
  Ref<SceneObject> GoPoint;
  /// The dragon head that turns to aim at the hero.
  Ref<SceneObject> DragonsHead;
  /// Where the dragon pair waits while inactive.
  Ref<SceneObject> SpawnPoint;
  Ref<Animator> HeadDragon;
  Ref<Animator> BodyDragon;
  Ref<ParticleEffect> Fire;
  Ref<AudioSource> FireSound;
  /// Degrees added to the dragon head's aim.
  float value = 0;

  /// Zooms out for good, starts the blocker check and fills the health bar.
  void Start() override;
  /// Unless Dead: the blocker drifts away and the body hovers toward GoatPoints[0]. Always: the
  /// active dragons fly toward GoPoint and their head aims at the hero.
  void Update() override;
  /// The hook's collider entering the trigger area costs one point; the last one kills.
  void OnTriggerEnter(Area& other) override;
  /// The two ring radii around the boss.
  void DescribeDebug(DebugDraw& draw) const override;

  /// Starts the fight: the attack cycle "GoatStarted".
  void StartTheGoat();
  /// The level's opening has ended: the first call starts the fight, later ones change nothing.
  void doCycle() override;
  /// Every 0.1 s: the blocker while the hook is in the ring.
  void CheckHook();

  /// One attack cycle: pick, start, taunt, wait, then the next cycle.
  Sequence GoatStarted();
  /// Swords fall from random sword points until "DoSwords" is stopped.
  Sequence DoSwords();
  /// The sword points go home, the spawner stops, the swords go one every 0.1 s.
  Sequence ClearSwords();
  /// The boss hovers to the fireball point and four fireballs come over 20 s.
  Sequence SpawnFireBall();
  /// A flying skull at each fly point, 0.1 s apart, aimed at the hero.
  Sequence SpawnFlying();
  /// Four arrow volleys, 5 s apart.
  Sequence ThrowArrow();
  /// The dragon pair flies in, breathes fire, flies off and waits again.
  Sequence DoDragon();
  /// The healing retreat: +4 health every 4 s at a random teleport point until full.
  Sequence HealthLow();
  /// The last line, the break into pieces and the win.
  Sequence BossDead();

  /// The fight was started (by StartTheGoat).
  bool started() const { return started_; }

 private:
  /// The death, once: keys, fight stopped, return to GoToPoints[0], "BossDead".
  void Die();
  /// A copy of a template at a point (nothing when either is missing): a pooled one when the
  /// template has a pool with a copy left, else a fresh clone (which joins the pool after use).
  SceneObject* CloneAt(const Ref<SceneObject>& what, const SceneObject* where, float rotation);
  /// Makes `count` inactive copies of a template that carries a GoatMissile, for CloneAt to take.
  void FillPool(const Ref<SceneObject>& what, int count);
  /// Removes a spawned sword: back to its pool, or destroyed.
  void RemoveSword(SceneObject& sword);
  /// Moves Parent to a point and plays the puff unless it already stands there.
  void TeleportTo(const SceneObject* point);
  /// Plays Effect if it stands elsewhere than the boss.
  void PuffIfApart();
  /// The bar's maximum, or the start health without a bar.
  int MaxHealth() const;
  void ShowHealth();
  void FireVolley(int first, int last);
  /// Sets the dragon body's animation bool, when there is one.
  void SetDragonBool(const char* name, bool on);
  /// An entry of a list of points, or null when out of range.
  static SceneObject* PointAt(const std::vector<Ref<SceneObject>>& points, int index);

  bool started_ = false;
  int start_health_ = 0;
  /// Unused copies of one missile template, kept as children of an inactive root object.
  struct MissilePool {
    const SceneObject* source = nullptr;
    Ref<SceneObject> holder;
  };
  std::vector<MissilePool> pools_;
};

}  // namespace grapnel
