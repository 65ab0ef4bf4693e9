// The chapter 2 boss in the shipped Chapter2Boss template beside the real hero, hook and level
// manager: level start, the patrol, the spawn point's facing, the wave chain, hook hits, the anger,
// the death and what bad scene data does. Minions are made into templates in code.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "bosses/chapter2_boss.h"
#include "enemies/bats_attack.h"
#include "enemies/enemy.h"
#include "enemies/eye_of_evils.h"
#include "enemies/spikes.h"
#include "enemies/the_skeletons.h"
#include "game/store_keys.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// --- Fixture -------------------------------------------------------------------------------------

/// The boss at (4, 0) standing still (no patrol points), its spawn points on its flanks.
constexpr const char* kStill = R"("Points": [])";

// `boss` is null until LoadBoss runs, and LoadBoss sets it again each time. Tests that loop over
// cases load once per case, so references taken before a load have to be looked up again after it.
class Chapter2BossTest : public ObjectSceneTest {
 protected:
  /// Places the template with the boss at (4, 0), `fields` (JSON members) set on it, and
  /// `arena_set` (more "set" entries, leading comma) inside the arena.
  void LoadBoss(const std::string& fields = kStill, const std::string& arena_set = "") {
    // `fields` lands inside the component object after "class", so it comes without a leading
    // comma, while `arena_set` follows the closed "Boss" entry and brings its own. With kStill the
    // component reads {"class": "Chapter2Boss", "Points": []}; with an empty string the template's
    // own values, patrol points included, stay.
    LoadWith(R"({"template": "Chapter2Boss", "name": "Arena", "set": {"Boss": {"position": [4, 0],
                 "components": [{"class": "Chapter2Boss")" +
             (fields.empty() ? "" : ", " + fields) + "}]}" + arena_set + "}}");
    boss = &Get<Chapter2Boss>("Arena/Boss");
  }

  /// A template of the given name carrying component T (none when T is Component).
  template <class T>
  SceneObject* MinionTemplate(const std::string& name) {
    // Component serves as the marker for a bare object. The compile-time test keeps
    // AddComponent<Component> from being instantiated at all, and a bare template is enough where
    // a test counts clones by name.
    SceneObject* t = scene().CreateTemplate(name);
    if constexpr (!std::is_same_v<T, Component>) t->AddComponent<T>();
    return t;
  }
  /// A live object carrying component T.
  template <class T>
  T* LiveMinion(const std::string& name) {
    return scene().CreateObject(name)->AddComponent<T>();
  }

  /// A contact of the hook head while it flies out.
  void HookHit() {
    // The boss ignores a hook that is not flying out, so the flag is set before each contact. The
    // handler is called directly and no frame passes, which lets a test land several hits in one
    // frame.
    hero->HookGo = true;
    boss->OnTriggerEnter(*hook->GetComponent<Area>());
  }
  int HitsUntil(bool (*done)(const Chapter2Boss&)) {
    int hits = 0;
    // The cap turns a condition that never comes true into a wrong count of 1000 instead of an
    // endless loop. `done` is a plain function pointer, so the lambdas passed in cannot capture
    // anything.
    while (!done(*boss) && hits < 1000) {
      HookHit();
      ++hits;
    }
    return hits;
  }

  /// Objects of that name taking part in the scene (not a template, not a pooled copy).
  int CountActive(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == name && o->active_in_hierarchy();
    return n;
  }

  Slider& Bar() { return Get<Slider>("Arena/Canvas/Lives"); }
  SceneObject& SpawnLeft() { return Obj("Arena/Boss/SpawnLeft"); }
  SceneObject& SpawnRight() { return Obj("Arena/Boss/SpawnRight"); }

  Chapter2Boss* boss = nullptr;
};

bool Near(Vec2 a, Vec2 b, float tolerance = 1e-4f) { return (a - b).Length() < tolerance; }
// The vector must not be zero: its length is the divisor, and the resulting NaN would make any
// Near comparison false.
Vec2 Unit(Vec2 v) { return v * (1.0f / v.Length()); }

// --- Level start and hits ------------------------------------------------------------------------

TEST_F(Chapter2BossTest, StartLivesSetTheHitsToAngerAndToDeath) {
  struct Case {
    int lives, half, doubled, hits_to_anger, hits_to_death;
  };
  // L - floor(L/2) hits make it angry, 2L more kill it; with 1 life the first hit angers it.
  const Case cases[] = {{1, 0, 2, 1, 2}, {10, 5, 20, 5, 20}, {7, 3, 14, 4, 14}};
  // With 7 lives the half is 3, so the fourth hit brings the anger and refills the lives to 14,
  // and 14 more hits kill. With 1 life the half is 0, so the hit that would empty the bar angers
  // the boss instead of killing it.
  for (const Case& c : cases) {
    LoadBoss(std::string(kStill) + R"(, "Lives": )" + std::to_string(c.lives));
    SCOPED_TRACE("lives " + std::to_string(c.lives));
    EXPECT_EQ(boss->LivesHalf, c.half);
    EXPECT_EQ(boss->DoubleLive, c.doubled);
    EXPECT_FLOAT_EQ(Bar().max_value, static_cast<float>(c.lives));
    EXPECT_FLOAT_EQ(Bar().value, static_cast<float>(c.lives));

    // onceAngry starts true and turns false at the anger. The hit that causes it also refills the
    // lives, so the count read next is already the full doubled one.
    EXPECT_EQ(HitsUntil([](const Chapter2Boss& b) { return !b.onceAngry; }), c.hits_to_anger);
    EXPECT_EQ(boss->Lives, c.doubled);
    EXPECT_FLOAT_EQ(Bar().max_value, static_cast<float>(c.doubled));
    EXPECT_FLOAT_EQ(Bar().value, static_cast<float>(c.doubled));
    EXPECT_FALSE(boss->Dead);

    EXPECT_EQ(HitsUntil([](const Chapter2Boss& b) { return b.Dead; }), c.hits_to_death);
    EXPECT_EQ(boss->Lives, 0);
  }
}

TEST_F(Chapter2BossTest, LevelStartFindsTheHeroHeadsForTheFirstPointAndZoomsOut) {
  LoadBoss("");  // the template's patrol loop
  EXPECT_EQ(boss->Plyy.get(), hero);
  EXPECT_EQ(boss->CPoint.get(), &Obj("Arena/PointA"));
  EXPECT_EQ(boss->PointToSpawn.get(), &SpawnLeft());
  EXPECT_EQ(manager->zoom_band(), 4);
  EXPECT_FALSE(boss->IsSequenceRunning("Cycle")) << "no wave before the fight starts";
}

TEST_F(Chapter2BossTest, OnlyTheHookFlyingOutHurts) {
  LoadBoss();
  Area& hook_area = *hook->GetComponent<Area>();
  Area& hero_area = *hero->GetComponent<Area>();

  // Three contacts follow, each with a different condition broken: the hook not flying out, the
  // wrong area, the hook standing still. The flags are put back in between so that no refusal can
  // hide behind another.
  hero->HookGo = false;  // pulled back or stuck
  boss->OnTriggerEnter(hook_area);
  hero->HookGo = true;
  boss->OnTriggerEnter(hero_area);  // not the hook
  hero->HookStoppedNow = true;      // a still hook
  boss->OnTriggerEnter(hook_area);
  hero->HookStoppedNow = false;
  EXPECT_EQ(boss->Lives, 10);

  // Here the hook is in a state that hurts and Dead alone stops the hit. The same contact with
  // Dead cleared takes the lives from 10 to 9, which shows the refusals above did not come from
  // the setup.
  boss->Dead = true;
  boss->OnTriggerEnter(hook_area);
  EXPECT_EQ(boss->Lives, 10);
  boss->Dead = false;
  boss->OnTriggerEnter(hook_area);
  EXPECT_EQ(boss->Lives, 9);
  EXPECT_FLOAT_EQ(Bar().value, 9);
}

TEST_F(Chapter2BossTest, AThrownHookHitsOnceAndTheStuckHookNoMore) {
  // With 4 lives the anger comes at 2, so one hit leaves 3 and does not refill the bar. A second,
  // unwanted hit would therefore show clearly.
  LoadBoss(R"("Points": [], "Lives": 4)");
  hero->transform().SetPosition({2, 0, 0});
  Tap({4, 0, 0});
  Seconds(0.5f);
  EXPECT_EQ(boss->Lives, 3);
  EXPECT_TRUE(hero->HookOn) << "the hook sticks to the boss";
  PullCommand();
  Seconds(1);
  EXPECT_EQ(boss->Lives, 3) << "the pull and the hook's stay do not count";
}

TEST_F(Chapter2BossTest, AngerIsOnceAndHardensTheFight) {
  LoadBoss(std::string(kStill) + R"(, "Speed": 2, "AmountToSpawn": 3, "Duration": 5, "SpawnWait": 0.4)");
  // The lives are set to 3 by hand to show that the anger takes DoubleLive, 20 from the 10
  // starting lives, and not twice what is left, which would be 6.
  boss->Lives = 3;
  boss->AngryBoss();
  EXPECT_FALSE(boss->onceAngry);
  EXPECT_EQ(boss->Lives, 20);
  EXPECT_FLOAT_EQ(boss->Speed, 3);
  EXPECT_EQ(boss->AmountToSpawn, 13);
  EXPECT_FLOAT_EQ(boss->Duration, 4);
  EXPECT_FLOAT_EQ(boss->SpawnWait, 0.8f);
  const Color tint{0.5f, 0, 0, 1};
  EXPECT_EQ(boss->image->color, tint);
  EXPECT_EQ(boss->image2->color, tint);
  EXPECT_FLOAT_EQ(Bar().max_value, 20);
  EXPECT_FLOAT_EQ(Bar().value, 20);

  // A second run of the anger would put the lives back to 20 and change the speed again, so 7 and
  // 3 staying put prove that the onceAngry guard holds.
  boss->Lives = 7;
  boss->AngryBoss();  // once only
  EXPECT_EQ(boss->Lives, 7);
  EXPECT_FLOAT_EQ(boss->Speed, 3);
}

TEST_F(Chapter2BossTest, TheTemplateFlashesAtAHitAndRagesWhenAngry) {
  LoadBoss(std::string(kStill) + R"(, "Lives": 4)");
  Animator& animator = Get<Animator>("Arena/Boss");
  AudioSource& sound = Get<AudioSource>("Arena/Boss");
  Frames(1);
  EXPECT_EQ(animator.current_state(), "Float");
  EXPECT_FALSE(sound.IsPlaying());
  HookHit();
  Frames(1);
  EXPECT_EQ(animator.current_state(), "Hit");
  EXPECT_EQ(sound.clip_name, "boss_hit");
  EXPECT_TRUE(sound.IsPlaying());
  Seconds(0.5f);
  EXPECT_EQ(animator.current_state(), "Float");
  HookHit();  // 2 of 4: angry
  Frames(1);
  EXPECT_EQ(animator.current_state(), "Angry");
  EXPECT_EQ(sound.clip_name, "boss_anger");
  // The second contact is a hit and the anger at once. Were the hit's own flash still waiting, it
  // would play after the anger and the state would not have settled in Rage.
  Seconds(1);
  EXPECT_EQ(animator.current_state(), "Rage") << "no stray flash after the anger";
  HookHit();
  Frames(1);
  EXPECT_EQ(animator.current_state(), "RageHit");
}

// --- Death ---------------------------------------------------------------------------------------

TEST_F(Chapter2BossTest, DeathWinsStoresTheChapterAndClearsTheMinions) {
  LoadBoss(std::string(kStill) + R"(, "Lives": 1)");
  manager->ChapterNumber = 2;
  boss->deathEffect = MinionTemplate<Component>("BossPuff");
  LiveMinion<TheSkeletons>("Skeleton");
  LiveMinion<TheSkeletons>("Skeleton");
  // A set TimeToDestroy is what tells this spike from LevelSpike, which keeps its default. Death
  // strips the component from the first and leaves the second whole.
  LiveMinion<Spikes>("BurningSpike")->TimeToDestroy = 3;
  LiveMinion<Spikes>("LevelSpike");
  LiveMinion<BatsAttack>("Bat");
  LiveMinion<EyeOfEvils>("Eye");
  // The wave chain is started so that death has something to stop; otherwise the later check that
  // "Cycle" is not running would pass without proving anything.
  boss->doCycle();

  HookHit();  // angry: 2 lives
  HookHit();
  HookHit();
  EXPECT_TRUE(boss->Dead);
  HookHit();  // a second contact in the frame of the death repeats nothing
  EXPECT_FALSE(boss->IsSequenceRunning("Cycle"));

  EXPECT_TRUE(hero->GameWon);
  EXPECT_EQ(engine().store().GetInt(kNextChapterUnlockedKey), 2);
  EXPECT_EQ(engine().store().GetInt(kGameWonC2Key), 1);
  EXPECT_EQ(Obj("BurningSpike").GetComponent<Spikes>(), nullptr) << "the burning spike loses its component";
  EXPECT_FALSE(Obj("BurningSpike").destroyed()) << "its object goes at its own time";
  EXPECT_NE(Obj("LevelSpike").GetComponent<Spikes>(), nullptr);
  // The boss is still readable right after its death, but this frame removes it, so `boss` must
  // not be used from here on. A BossPuff count of 1 also shows that the extra contact made no
  // second effect.
  Frames(1);
  EXPECT_EQ(CountActive("BossPuff"), 1);
  EXPECT_EQ(CountActive("Skeleton"), 0);
  EXPECT_EQ(CountActive("Bat"), 0);
  EXPECT_EQ(CountActive("Eye"), 0);
  EXPECT_EQ(CountActive("BurningSpike"), 1);
  EXPECT_EQ(scene().FindFirst<Chapter2Boss>(true), nullptr) << "the boss is gone";
}

// --- Patrol and facing ---------------------------------------------------------------------------

TEST_F(Chapter2BossTest, PatrolVisitsThePointsInALoopAtSpeed) {
  LoadBoss(R"("Speed": 4)",
           R"(, "PointA": {"position": [5, 0]}, "PointB": {"position": [5, 1]}, "PointC": {"position": [4, 0]})");
  Frames(6);  // 0.4 of the 1 unit to PointA
  EXPECT_NEAR(boss->transform().position().x, 4.4f, 1e-3f);
  Frames(15);
  EXPECT_EQ(boss->CurrentPoint, 1);
  EXPECT_EQ(boss->CPoint.get(), &Obj("Arena/PointB"));
  // The run adds up to 57 frames, or 3.8 units at 4 per second and 60 frames a second. The loop is
  // 3.41 units long from the start to PointC, so the boss has turned towards PointA again.
  Frames(36);  // 1 + 1 + 1.41 units at 4 per second: round the loop, on the way to PointA again
  EXPECT_EQ(boss->CurrentPoint, 0);
  EXPECT_EQ(boss->transform().position().z, 0);
}

TEST_F(Chapter2BossTest, ADeadBossNeitherMovesNorTurnsItsSpawnPoint) {
  // The patrol points are left in place on purpose: at speed 4 a living boss would cover 2 units
  // in the half second, so Dead alone is what holds it.
  LoadBoss(R"("Speed": 4, "Dead": true)");
  const float rotation = SpawnLeft().transform.rotation();
  Seconds(0.5f);
  EXPECT_TRUE(SamePosition(boss->transform().position(), {4, 0, 0}));
  EXPECT_EQ(SpawnLeft().transform.rotation(), rotation);
}

TEST_F(Chapter2BossTest, TheSpawnPointFacesAwayFromTheHeroEveryFrame) {
  LoadBoss();
  for (Vec3 hero_at : {Vec3(0, 0), Vec3(2.5f, 3), Vec3(8, -2)}) {
    MoveHero(hero_at, 1);
    // The vector runs from the hero to the spawn point, the reverse of an aim at him. `dir` keeps
    // its full length, while up() is a unit vector and is compared with the scaled one.
    const Vec2 away = (SpawnLeft().transform.position() - hero_at).xy();
    EXPECT_TRUE(Near(boss->dir, away));
    EXPECT_TRUE(Near(SpawnLeft().transform.up(), Unit(away), 1e-3f)) << hero_at.x << ", " << hero_at.y;
  }
}

// --- Waves ---------------------------------------------------------------------------------------

TEST_F(Chapter2BossTest, WavesTakeTheTemplatesInRotationFromARandomSpawnPoint) {
  LoadBoss(std::string(kStill) + R"(, "Duration": 1, "SpawnWait": 0.5, "AmountToSpawn": 2)");
  boss->Spawn = {MinionTemplate<Component>("MinionA"), MinionTemplate<Component>("MinionB")};
  boss->doCycle();
  // The first minion is due at 1 + 0.5 = 1.5 s, so the checks at 1.4 s and 1.6 s stand on either
  // side of it. The second comes at 2.0 s and the next wave's first at 4.0 s, seen at 4.1 s.
  Seconds(1.4f);
  EXPECT_EQ(CountActive("MinionB"), 0);
  Seconds(0.2f);  // 1 s pause, 0.5 s wait
  EXPECT_EQ(CountActive("MinionB"), 1) << "the first wave takes Spawn[1]";
  EXPECT_EQ(boss->WhatToSpawn.get(), boss->Spawn[1].get());
  Seconds(0.5f);
  EXPECT_EQ(CountActive("MinionB"), 2);
  EXPECT_EQ(CountActive("MinionA"), 0);
  Seconds(0.5f + 1 + 0.5f);  // 0.5 s after the wave, the pause, the first wait
  EXPECT_EQ(CountActive("MinionA"), 1) << "the second wave takes Spawn[0]";

  const SceneObject* spawn = boss->PointToSpawn.get();
  EXPECT_TRUE(spawn == &SpawnLeft() || spawn == &SpawnRight());
  for (auto& o : scene().objects()) {
    if (o->name == "MinionA" && !o->dormant()) {
      EXPECT_TRUE(SamePosition(o->transform.position(), spawn->transform.position()));
    }
  }
}

TEST_F(Chapter2BossTest, WavesTakeTheCopiesMadeAtLevelStartBeforeCloningAfresh) {
  // 2 + 10 copies of the one template (listed twice: 24), made inactive at level start.
  LoadBoss(std::string(kStill) + R"(, "Spawn": ["@Walker", "@Walker"], "Duration": 0.1, "SpawnWait": 0.1,
           "AmountToSpawn": 2)");
  int pooled = 0;
  // Dormant objects are templates; a pooled copy is neither dormant nor active. Each of the two
  // list entries gets 12 copies, the wave size of 2 plus the 10 minions that the anger adds to a
  // wave.
  for (auto& o : scene().objects()) pooled += o->name == "Walker" && !o->dormant() && !o->active_in_hierarchy();
  EXPECT_EQ(pooled, 24);
  const std::size_t objects = scene().objects().size();
  boss->doCycle();
  Seconds(0.35f);
  EXPECT_EQ(CountActive("Walker"), 2);
  EXPECT_EQ(scene().objects().size(), objects) << "the wave made no new object";
  for (auto& o : scene().objects()) {
    if (o->name == "Walker" && o->active_in_hierarchy()) {
      EXPECT_EQ(o->transform.parent(), nullptr);
      EXPECT_TRUE(SamePosition(o->transform.position(), boss->PointToSpawn->transform.position()));
      EXPECT_NE(o->GetComponentInChildren<enemy>()->current_point(), nullptr) << "started as a fresh clone";
    }
  }
  // Past the pool, waves clone afresh.
  boss->AmountToSpawn = 30;
  // The 30 minions exceed the 22 copies left, so the wave has to clone some. It starts 0.5 s after
  // the first wave and a 0.1 s pause, spawns from 1.0 s to 3.9 s and is counted at 4.0 s: 2 + 30 =
  // 32.
  Seconds(0.5f + 0.1f + 3.05f);
  EXPECT_EQ(CountActive("Walker"), 32);
}

TEST_F(Chapter2BossTest, SpawnedSkeletonsAreAimedAtTheHeroAndEyesAwayFromHim) {
  LoadBoss(std::string(kStill) + R"(, "Duration": 0.1, "SpawnWait": 0.1, "AmountToSpawn": 1)");
  SceneObject* eye_template = MinionTemplate<EyeOfEvils>("Eye");
  eye_template->GetComponent<EyeOfEvils>()->TimeToExplode = 10;  // still there when looked at
  // The first wave takes Spawn[1], so the skeleton comes first, at 0.2 s, although it is listed
  // second. The eye follows at 0.9 s, after the 0.5 s gap, the pause and the wait.
  boss->Spawn = {eye_template, MinionTemplate<TheSkeletons>("Skeleton")};
  boss->doCycle();
  Seconds(0.3f);
  TheSkeletons* skeleton = scene().FindFirst<TheSkeletons>();
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->TheTarget.get(), &hero->object());
  EXPECT_EQ(skeleton->thePlayerr.get(), hero);
  EXPECT_TRUE(skeleton->Target);

  Seconds(0.5f + 0.2f);
  EyeOfEvils* eye = scene().FindFirst<EyeOfEvils>();
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(Near(eye->transform().up(), Unit(boss->dir), 1e-3f));
}

TEST_F(Chapter2BossTest, AWaveOfNoMinionsOnlyWaitsAndDoCycleRestartsThePause) {
  LoadBoss(std::string(kStill) + R"(, "Duration": 1, "SpawnWait": 0.2, "AmountToSpawn": 0)");
  boss->Spawn = {MinionTemplate<Component>("Minion")};
  boss->doCycle();
  // The pause ends at 1 s and the empty wave goes straight to its closing 0.5 s wait, so at 1.1 s
  // the wave sequence runs and at 1.6 s the pause has begun again.
  Seconds(1.1f);
  EXPECT_TRUE(boss->IsSequenceRunning("SpawnTheThing"));
  EXPECT_FALSE(boss->IsSequenceRunning("Cycle"));
  Seconds(0.5f);
  EXPECT_TRUE(boss->IsSequenceRunning("Cycle"));
  EXPECT_EQ(CountActive("Minion"), 0);

  boss->AmountToSpawn = 1;
  Seconds(0.6f);
  // At 2.2 s this drops the pause that began at 1.5 s, which would have brought a minion at 2.7 s.
  // The new pause ends at 3.2 s, so there is none at 3.1 s and one by 3.5 s.
  boss->doCycle();  // a fresh 1 s pause
  Seconds(0.9f);
  EXPECT_EQ(CountActive("Minion"), 0);
  Seconds(0.4f);
  EXPECT_EQ(CountActive("Minion"), 1);
}

TEST_F(Chapter2BossTest, TheOpeningLineEndStartsTheFight) {
  LoadBoss(std::string(kStill) + R"(, "Dead": true)");
  hero->WaitforStart = false;
  hero->CallDial();
  // The line has 6 characters, so it ends after 6 × 0.05 + 2.5 = 2.8 s, well inside the wait. Its
  // end clears the Dead that the scene data set and starts the wave chain.
  Seconds(3.5f);  // "start0" at 0.05 s a character, then 2.5 s
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_FALSE(boss->Dead);
  EXPECT_TRUE(boss->IsSequenceRunning("Cycle"));
}

// --- Bad scene data ------------------------------------------------------------------------------

TEST_F(Chapter2BossTest, EmptyListsAndMissingTemplatesStandStillAndSpawnNothing) {
  struct Case {
    const char* name;
    const char* fields;
  };
  const Case cases[] = {
      {"no patrol points", R"("Points": [], "Spawn": [])"},
      {"no spawn points", R"("Points": [], "PointsToSpawn": [], "Spawn": ["@DeathPuff"])"},
      {"a missing template", R"("Points": [], "Spawn": [null, null])"},
      {"a missing patrol point", R"("Points": [null], "Spawn": [])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A speed of 3 would carry the boss 6 units in the 2 s if it made up a target. The short
    // timings let several waves come due, and the chain has to be still running after them.
    LoadBoss(std::string(c.fields) + R"(, "Duration": 0.2, "SpawnWait": 0.1, "AmountToSpawn": 2, "Speed": 3)");
    boss->doCycle();
    Seconds(2);
    EXPECT_TRUE(SamePosition(boss->transform().position(), {4, 0, 0}));
    EXPECT_EQ(CountActive("DeathPuff"), 0);
    EXPECT_TRUE(boss->IsSequenceRunning("Cycle") || boss->IsSequenceRunning("SpawnTheThing"));
  }
}

}  // namespace
}  // namespace grapnel::testing
