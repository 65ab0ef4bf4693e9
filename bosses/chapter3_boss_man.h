// Chapter3BossMan: the final boss of chapter 3. A head with two arms that chases the hero (and
// falls back to a retreat point while he is away), its arms turned toward him. Once the fight is
// started it calls a random ability every 7 s: a charge (rarely an ultra charge), raised red fans,
// a bat swarm, floor holes or a ball volley. The flying hook hurts it, directly or through the
// spikes made for it; at 0 health it clears its bats and eyes, stores the chapter's completion,
// wins the level and removes itself.
#pragma once

#include <vector>

#include "game/spike_boss.h"

namespace grapnel {

class Player;
class Slider;
class SpriteRenderer;
class Traps;
class UiImage;

class Chapter3BossMan : public SpikeBoss {
  GRAPNEL_COMPONENT(Chapter3BossMan)
 public:
  // Fields in the order the level designer knows them.

  /// The fight has started: the chase runs and abilities come.
  bool TargetStart = false;
  /// The body that moves. Empty: the boss stands still (its arms still turn).
  Ref<SceneObject> TheBoss;
  /// Its height splits the arena into the upper and lower half for the retreat.
  Ref<SceneObject> MiddlePoint;
  /// Retreat points in the upper and lower half. Empty: the boss waits where it is.
  Ref<SceneObject> TopPoint;
  Ref<SceneObject> BottomPoint;
  /// The hero; when the scene leaves it empty, the level's hero is taken at level start.
  Ref<Player> thePl;
  /// Current chase speed, world units per second.
  float speed = 0;
  /// The arms; each is optional.
  Ref<SceneObject> RightStick;
  Ref<SceneObject> LeftStick;
  /// Kept for the level designer; not read.
  float limit = 0;
  float limit2 = 0;
  int Health = 0;
  /// The health bar. Optional.
  Ref<Slider> HealthDisplay;
  /// The health indicator, darkened at 100, 50 and 20. Optional.
  Ref<UiImage> HealthImage;
  /// Cloned where the boss dies. Optional.
  Ref<SceneObject> deathEffect;
  /// The point where the last bat or hole was cloned.
  Ref<SceneObject> DoPosition;
  /// The face, tinted by the abilities, and the jaw that takes its colour. Optional.
  Ref<SpriteRenderer> bossFace;
  Ref<SpriteRenderer> BossJaw;
  /// Start speed × 1.2.
  float ChargedSpeed = 0;
  /// Start speed.
  float orginalSpeed = 0;
  /// The arena's fans.
  std::vector<Ref<Traps>> theFourFans;
  /// One sprite per fan (entry i tints with fan i). Missing entries are skipped.
  std::vector<Ref<SpriteRenderer>> theFourFansSprites;
  /// Bat template and where bats appear. Empty points: the swarm clones nothing.
  Ref<SceneObject> Bat;
  std::vector<Ref<SceneObject>> BatPoints;
  /// Floor hole template and where holes open. Empty points: no hole opens.
  Ref<SceneObject> DeathHole;
  std::vector<Ref<SceneObject>> DeathHolePoints;
  /// Ball template, single-ball points and the points around the boss of a full volley.
  Ref<SceneObject> Ball;
  std::vector<Ref<SceneObject>> BallPoints;
  std::vector<Ref<SceneObject>> BossFrom;

  /// Charged and original speeds from the start speed, the hero, the bar filled to Health.
  void Start() override;
  /// Once the fight has started: the chase or the retreat, then the arms turned and clamped.
  void Update() override;
  /// The hook head entering the boss's area while it flies damages the boss.
  void OnTriggerEnter(Area& other) override;

  /// Starts the fight: the chase, and "CallAbility" after 7 s and every 7 s. Bound to a scene
  /// event (no component calls it).
  void StartTheGame();
  /// One point of health off, the indicator's colour, the death at 0 (once), the bar.
  void GetDamaged() override;
  /// Picks one of the five abilities at random and starts it.
  void CallAbility();
  /// One bat at a random BatPoints entry; one hole at a random DeathHolePoints entry.
  void SpawnBats();
  void SpawnHole();

  /// The boss has died (its object goes at the end of the frame).
  bool dead() const { return dead_; }

 private:
  /// Faster for 4 s: ChargedSpeed (× 1.5 at 20 health or less), the face red or dark red.
  void Charge();
  /// ChargedSpeed × 2 for 4 s, the face flickering dark.
  void UltraCharge();
  /// One dark flicker step of the face.
  void UltraChargeChangeColor();
  /// Back to the start speed and a white face; the flicker stops.
  void ReutrnCharge();
  /// The fans back to push power 1 and white sprites.
  void EndFans();
  void EndBats();
  void EndHole();
  /// A full volley from BossFrom or one ball at a BallPoints entry; the face red for 0.2 s.
  void SpawnBall();
  void ReturnBallSpawn();

  /// The fight is won: bats and eyes cleared, the hero's win, the chapter's keys, the effect.
  void Die();
  /// Tints the face and gives the jaw the same colour.
  void TintFace(Color color);
  /// Turns an arm's right axis toward the hero.
  void AimArm(SceneObject* arm, Vec3 hero);
  /// Clones `what` at a random entry of `points` (stored in DoPosition); nothing when empty.
  void SpawnAtRandom(const Ref<SceneObject>& what, const std::vector<Ref<SceneObject>>& points);
  /// A copy of `what` at `where`: a pre-made one while they last, else a fresh clone.
  void SpawnAt(const SceneObject& what, const SceneObject& where);
  /// Pre-makes inactive copies of the bat, hole and ball for the abilities to take.
  void FillPools();

  bool dead_ = false;
  struct Pool {
    const SceneObject* source = nullptr;
    std::vector<Ref<SceneObject>> copies;
  };
  std::vector<Pool> pools_;
  /// The inactive root holding the pre-made copies; destroyed with the boss.
  Ref<SceneObject> pool_holder_;
};

}  // namespace grapnel
