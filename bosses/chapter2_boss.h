// Chapter2Boss: the final boss of chapter 2. It patrols a loop of points, keeps its spawn point
// turned away from the hero and releases waves of minions from it, templates taken in rotation.
// Only the flying hook hurts it; at half lives it turns angry once (double lives, harder moves
// and waves); at 0 it stores the chapter's completion, wins the level, clears the minions and
// removes itself.
#pragma once

#include <vector>

#include "game/opening_boss.h"

namespace grapnel {

class Animator;
class Player;
class Slider;
class SpriteRenderer;

class Chapter2Boss : public OpeningBoss {
  GRAPNEL_COMPONENT(Chapter2Boss)
 public:
  // Fields in the order the level designer and the other components know them.

  /// The hero, found at level start.
  Ref<Player> Plyy;
  /// The patrol point the boss is heading for: Points[CurrentPoint].
  Ref<SceneObject> CPoint;
  /// The patrol loop, visited in order. Empty: the boss stands still.
  std::vector<Ref<SceneObject>> Points;
  /// Patrol speed, world units per second (×1.5 when angry).
  float Speed = 0;
  int CurrentPoint = 0;
  /// The minion template of the current wave: Spawn[Counter].
  Ref<SceneObject> WhatToSpawn;
  /// The spawn point of the current wave, one of PointsToSpawn; turned away from the hero.
  Ref<SceneObject> PointToSpawn;
  /// Where waves may come from. Empty: no minion is ever cloned.
  std::vector<Ref<SceneObject>> PointsToSpawn;
  /// Minion templates, one per wave in rotation. Empty (or an empty entry): waves clone nothing.
  std::vector<Ref<SceneObject>> Spawn;
  /// Pause before each wave, seconds (÷1.25 when angry).
  float Duration = 0;
  /// Wait before each minion of a wave, seconds (×2 when angry).
  float SpawnWait = 0;
  int Counter = 0;
  /// Minions per wave (+10 when angry).
  int AmountToSpawn = 0;
  /// Spawn point minus hero (x and y), worked out every frame.
  Vec2 dir;
  int Lives = 0;
  /// Start lives / 2, truncated: at or below it the boss turns angry.
  int LivesHalf = 0;
  /// The lives bar. Optional.
  Ref<Slider> LivesDisplay;
  /// While true the boss neither moves nor takes hits.
  bool Dead = false;
  /// Cloned where the boss dies. Optional.
  Ref<SceneObject> deathEffect;
  /// Start lives × 2: the lives of the angry boss.
  int DoubleLive = 0;
  /// The anger step has not happened yet.
  bool onceAngry = true;
  /// The boss pictures, both tinted when angry. Optional.
  Ref<SpriteRenderer> image;
  Ref<SpriteRenderer> image2;

  /// Halves and doubles the start lives, finds the hero, heads for Points[0], zooms out and fills
  /// the bar.
  void Start() override;
  /// Unless Dead: the spawn point turns away from the hero, then a patrol step.
  void Update() override;
  /// A hit by the flying hook (named "Hook", carrying the hook component, the hero's HookGo).
  void OnTriggerEnter(Area& other) override;

  /// Starts, or restarts, the fight: zoom out, not Dead, every sequence stopped, "Cycle" started.
  void doCycle() override;
  /// The one-time anger step (nothing once it has run): double lives, faster patrol, bigger and
  /// quicker waves with slower minions, red tint, the bar refilled.
  void AngryBoss();
  /// The pause before a wave: Duration seconds, then the next template and a random spawn point,
  /// then "SpawnTheThing".
  Sequence Cycle();
  /// A wave: AmountToSpawn minions, SpawnWait seconds before each, then 0.5 s and "Cycle".
  Sequence SpawnTheThing();

 private:
  /// The death, once: Dead, the win, the chapter's keys, the death effect, the minions cleared,
  /// the boss destroyed.
  void KillBoss();
  /// One minion of the wave, aimed at the hero.
  void SpawnMinion();
  /// Removes every minion and burning-out spike of the scene.
  void ClearMinions();
  void ShowLives();
  /// Presentation: a trigger on the boss's own animator, when it has one.
  void Animate(const char* trigger);
  /// Makes the inactive copies of the Spawn templates that waves take before they clone afresh.
  void FillPools();
  /// A pooled copy of `source`, or null when none is left.
  SceneObject* TakePooled(const SceneObject& source);

  Ref<Animator> anima;
  /// Unused copies of one minion template, inactive below `pool_holder_`.
  struct MinionPool {
    const SceneObject* source = nullptr;
    std::vector<Ref<SceneObject>> copies;
  };
  std::vector<MinionPool> pools_;
  /// The inactive root that keeps the pooled copies from running; destroyed with the boss.
  Ref<SceneObject> pool_holder_;
};

}  // namespace grapnel
