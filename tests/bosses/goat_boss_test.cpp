// The goat boss in the shipped GoatBoss arena template beside the real hero, hook and level
// manager: level start, the hover, the blocker ring, the attack cycle's pick and timing, each
// attack, the healing retreat, hook hits, the death, and what bad scene data does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bosses/goat_boss.h"
#include "enemies/the_skeletons.h"
#include "game/store_keys.h"
#include "platform/physics/body.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// --- Fixture -------------------------------------------------------------------------------------

/// The boss's hook and hero are the fixture's; the arena stands at the origin, the boss at (0, 2).
constexpr const char* kHeroRefs = R"("TheHook": "#hook", "ThePlayers": "#hero")";
/// Attack names that are none of the boss's sequences: a cycle then only picks and taunts, and its
/// taunt tells which index it picked.
constexpr const char* kTellingCycle =
    R"("Actions": ["n0", "n1", "n2", "n3", "n4", "n5"], "Talk": ["t0", "t1", "t2", "t3", "t4", "t5"],
       "WaitForNext": [0, 0, 0, 0, 0, 0])";

class GoatBossTest : public ObjectSceneTest {
 protected:
  /// Places the arena template with `fields` (JSON members) set on the boss's component.
  void LoadBoss(const std::string& fields = "") {
    LoadWith(R"({"template": "GoatBoss", "name": "Arena", "set": {"Boss": {"components": [{"class": "GoatBoss", )" +
             std::string(kHeroRefs) + (fields.empty() ? "" : ", " + fields) + "}]}}}");
    boss = &Get<GoatBoss>("Arena/Boss");
  }

  /// A contact of the hook's collider with the boss's trigger area.
  void HookEnters() { boss->OnTriggerEnter(*hook->GetComponent<Area>()); }
  void HitsDown(int health) {
    while (boss->Health > health && !boss->Dead) HookEnters();
  }

  SceneObject& BossBody() { return Obj("Arena/Boss"); }
  Vec3 BossAt() { return BossBody().transform.position(); }
  Vec3 At(const std::string& path) { return Obj(path).transform.position(); }
  Slider& Bar() { return Get<Slider>("Arena/Canvas/Health"); }
  const std::string& Said() { return Get<TextLabel>("Arena/Boss/Dial").text; }

  /// Objects of that name in play: pooled missiles wait inactive, so they do not count.
  int CountOut(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == name && o->active_in_hierarchy();
    return n;
  }

  /// Runs a sequence of the boss by name, as the cycle does.
  void Start(const char* sequence) { boss->StartSequence(sequence); }

  /// Plays `cycles` attack cycles and counts their taunts (two characters each, all different from
  /// the one before only by the cycle's end clearing the label).
  std::map<std::string, int> Taunts(int cycles) {
    std::map<std::string, int> taunts;
    std::string last;
    for (int seen = 0, frame = 0; seen < cycles && frame < cycles * 600; ++frame) {
      Frames(1);
      if (Said().size() == 2 && Said() != last) {
        ++taunts[Said()];
        ++seen;
      }
      last = Said();
    }
    return taunts;
  }

  GoatBoss* boss = nullptr;
};

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) { return (a - b).Length() < tolerance; }

// --- Level start, hover, hits --------------------------------------------------------------------

TEST_F(GoatBossTest, LevelStartFixesTheZoomFillsTheBarAndHalvesTheHealth) {
  struct Case {
    int health, half;
  };
  for (const Case& c : {Case{12, 6}, Case{7, 3}, Case{1, 0}}) {
    SCOPED_TRACE("health " + std::to_string(c.health));
    LoadBoss(R"("Health": )" + std::to_string(c.health));
    EXPECT_EQ(boss->halfHealth, c.half);
    EXPECT_FLOAT_EQ(Bar().max_value, static_cast<float>(c.health));
    EXPECT_FLOAT_EQ(Bar().value, static_cast<float>(c.health));
    EXPECT_TRUE(manager->NoZoomer);
    EXPECT_FLOAT_EQ(Camera::Main(scene())->orthographic_size, 7.5f);
    EXPECT_TRUE(boss->IsInvoking("CheckHook"));
    EXPECT_FALSE(boss->IsSequenceRunning("GoatStarted")) << "no attack before the fight starts";
  }
}

TEST_F(GoatBossTest, TheBodyHoversTowardItsTargetInXAndYOnly) {
  LoadBoss(R"("Speed": 2)");
  BossBody().transform.SetPosition({-6, 2, 3});
  Frames(30);  // 0.5 s at 2 units a second
  EXPECT_TRUE(Near(BossAt(), {-5, 2, 0}, 0.05f));
  Seconds(5);
  EXPECT_TRUE(Near(BossAt(), At("Arena/Home")));

  boss->healing = true;  // the retreat holds it
  BossBody().transform.SetPosition({-6, 2, 0});
  Frames(10);
  EXPECT_TRUE(Near(BossAt(), {-6, 2, 0}));
}

TEST_F(GoatBossTest, OnlyAColliderNamedHookCostsAPointMovingOrStill) {
  LoadBoss(R"("Health": 5)");
  boss->OnTriggerEnter(*hero->GetComponent<Area>());
  EXPECT_EQ(boss->Health, 5);
  // The name is what counts: a still hook hurts, and so does any collider named "Hook".
  hero->HookStoppedNow = true;
  HookEnters();
  EXPECT_EQ(boss->Health, 4);
  SceneObject* other = scene().CreateObject("Hook");
  boss->OnTriggerEnter(*other->AddComponent<CircleArea>());
  EXPECT_EQ(boss->Health, 3);
  EXPECT_FLOAT_EQ(Bar().value, 3);
  EXPECT_FALSE(boss->IsSequenceRunning("GoatStarted")) << "hits count before the fight starts";
}

// --- The blocker ---------------------------------------------------------------------------------

TEST_F(GoatBossTest, TheBlockerComesOnlyInTheRingFacesTheBossAndGoesTwoSecondsLater) {
  LoadBoss(R"("Speed": 0, "Radius": 4, "Radius2": 2)");
  const Vec3 boss_at = BossAt();
  // Inside the inner circle, on its edge, on the outer edge and outside: nothing.
  for (float d : {1.0f, 2.0f, 4.0f, 6.0f}) {
    hook->transform.SetPosition(boss_at + Vec3(d, 0, 0));
    Seconds(0.3f);
    EXPECT_EQ(boss->blockerOut.get(), nullptr) << "hook " << d << " from the boss";
  }
  // In the ring: one blocker at the hook, its up axis toward the boss.
  hook->transform.SetPosition(boss_at + Vec3(3, 0, 0));
  Seconds(0.15f);
  SceneObject* blocker = boss->blockerOut.get();
  ASSERT_NE(blocker, nullptr);
  EXPECT_TRUE(Near(blocker->transform.position(), boss_at + Vec3(3, 0, 0), 0.01f));
  EXPECT_NEAR(blocker->transform.up().x, -1, 1e-3f);
  // It drifts away from the boss at 1/15 unit a second; the hook staying does not keep it.
  Seconds(1.5f);
  EXPECT_NEAR(blocker->transform.position().x - boss_at.x, 3.1f, 0.02f);
  EXPECT_EQ(CountLive("GoatBlocker"), 1);
  Seconds(0.5f);  // 2 s after the first order
  EXPECT_EQ(boss->blockerOut.get(), nullptr);
  EXPECT_EQ(CountLive("GoatBlocker"), 0);
  Seconds(0.2f);
  EXPECT_NE(boss->blockerOut.get(), nullptr) << "once gone, a new one comes";

  boss->Dead = true;
  Seconds(2.2f);
  EXPECT_EQ(CountLive("GoatBlocker"), 0) << "a dead boss blocks nothing";
}

// --- The attack cycle ----------------------------------------------------------------------------

TEST_F(GoatBossTest, TheCycleHealsOnlyAtHalfHealthAndTheRareAttackStaysRare) {
  LoadBoss(std::string(kTellingCycle) + R"(, "Health": 10)");
  boss->StartTheGoat();
  // Above half health index 3 turns into 1; index 5 stays only 1 time in 50 it is drawn.
  std::map<std::string, int> full = Taunts(60);
  EXPECT_EQ(full["t3"], 0);
  EXPECT_GT(full["t1"], full["t2"]) << "index 1 takes index 3's draws";
  EXPECT_GT(full["t0"], full["t2"]) << "index 0 takes most of index 5's draws";
  EXPECT_LE(full["t5"], 1);
  // At exactly half health the retreat may be picked.
  HitsDown(5);
  std::map<std::string, int> half = Taunts(40);
  EXPECT_GT(half["t3"], 0);
}

TEST_F(GoatBossTest, ACycleTauntsForFourSecondsAndWaitsItsTime) {
  // One attack, the swords: 1 s, the taunt at 0.04 s a character, 4 s, 15 s, then WaitForNext - 4.
  LoadBoss(R"("Actions": ["DoSwords"], "Talk": ["Rain!"], "WaitForNext": [10])");
  boss->StartTheGoat();
  Seconds(0.95f);
  EXPECT_EQ(Said(), "");
  EXPECT_FALSE(boss->IsSequenceRunning("DoSwords"));
  Seconds(0.1f);
  EXPECT_TRUE(boss->IsSequenceRunning("DoSwords"));
  EXPECT_TRUE(!Said().empty() && std::string("Rain!").starts_with(Said())) << Said();
  Seconds(0.2f);
  EXPECT_EQ(Said(), "Rain!");
  Seconds(4.1f);  // 5.35 s: the taunt (typed by 1.2 s) held 4 s
  EXPECT_EQ(Said(), "");
  EXPECT_GT(boss->AllSwords.size(), 0u);
  Seconds(14.6f);  // 19.95 s: the swords still fall
  EXPECT_TRUE(boss->IsSequenceRunning("DoSwords"));
  Seconds(0.5f);  // 20.45 s: cleared 15 s after the taunt
  EXPECT_FALSE(boss->IsSequenceRunning("DoSwords"));
  EXPECT_TRUE(boss->IsSequenceRunning("ClearSwords"));
  // The next cycle begins 6 s later (WaitForNext 10 - 4) and taunts 1 s after that.
  Seconds(6.6f);
  EXPECT_EQ(Said(), "");
  Seconds(0.5f);
  EXPECT_EQ(Said(), "Rain!");
}

// --- The attacks ---------------------------------------------------------------------------------

TEST_F(GoatBossTest, SwordsFallFromNudgedPointsAndAreClearedOneByOneWithoutLosingNewOnes) {
  LoadBoss();
  Start("DoSwords");
  Seconds(3);
  const std::size_t spawned = boss->AllSwords.size();
  ASSERT_GE(spawned, 4u);
  bool moved = false;
  for (std::size_t i = 0; i < boss->SwordPoints.size(); ++i)
    moved |= !Near(boss->SwordPoints[i]->transform.position(), boss->SwordPointsOriginal[i]->transform.position(), 1e-5f);
  EXPECT_TRUE(moved);

  Start("ClearSwords");
  for (std::size_t i = 0; i < boss->SwordPoints.size(); ++i)
    EXPECT_TRUE(Near(boss->SwordPoints[i]->transform.position(), boss->SwordPointsOriginal[i]->transform.position(), 1e-5f));
  EXPECT_FALSE(boss->IsSequenceRunning("DoSwords"));
  // A new spawner while the clear walks the list: its swords stay listed for the next clear.
  Start("DoSwords");
  Seconds(spawned * 0.1f + 0.1f);
  EXPECT_FALSE(boss->IsSequenceRunning("ClearSwords"));
  // The swords out now are the new ones (a pooled copy may come back as one), all of them listed.
  ASSERT_GT(boss->AllSwords.size(), 0u);
  for (const Ref<SceneObject>& sword : boss->AllSwords) EXPECT_TRUE(sword && sword->active_in_hierarchy());
  EXPECT_EQ(CountOut("GoatSword") + 0u, boss->AllSwords.size());
}

TEST_F(GoatBossTest, MissilesComeFromThePoolAndGoBackToIt) {
  LoadBoss();
  EXPECT_EQ(CountLive("GoatSword"), 16) << "the pool, made at level start";
  EXPECT_EQ(CountOut("GoatSword"), 0);
  Start("DoSwords");
  Seconds(20);  // about 57 swords, each back in the pool after 4 s
  EXPECT_GT(boss->AllSwords.size(), 30u);
  EXPECT_EQ(CountLive("GoatSword"), 16) << "no sword was made afresh";
  Start("ClearSwords");
  Seconds(boss->AllSwords.size() * 0.1f + 0.2f);
  EXPECT_EQ(CountOut("GoatSword"), 0);
  EXPECT_EQ(CountLive("GoatSword"), 16);
}

TEST_F(GoatBossTest, FireballsComeAtTheirFourPointsWhileTheBossHoversToTheFirePoint) {
  LoadBoss();
  Start("SpawnFireBall");
  EXPECT_EQ(boss->GoatPoints[0].get(), &Obj("Arena/FirePoint"));
  struct Step {
    float at;
    int balls;
  };
  // Cloned at 3, 9, 16 and 20 s; each lives 10 s (their paths pass the hero).
  float now = 0;
  for (const Step& s : {Step{2.9f, 0}, Step{3.1f, 1}, Step{8.9f, 1}, Step{9.1f, 2}, Step{12.9f, 2}, Step{13.1f, 1},
                        Step{16.1f, 2}, Step{20.1f, 2}}) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(CountOut("GoatFireBall"), s.balls) << "at " << s.at;
  }
  EXPECT_EQ(boss->GoatPoints[0].get(), &Obj("Arena/FirePoint"));
  Seconds(3);
  EXPECT_EQ(boss->GoatPoints[0].get(), &Obj("Arena/Home")) << "home 23 s in";
}

TEST_F(GoatBossTest, FlyingSkullsComeAtEachPointAimedAtTheHero) {
  LoadBoss();
  Start("SpawnFlying");
  EXPECT_EQ(CountOut("SkeletonPursuer"), 1);
  Seconds(0.25f);
  ASSERT_EQ(CountOut("SkeletonPursuer"), 3);
  for (TheSkeletons* skull : scene().FindAll<TheSkeletons>()) {
    EXPECT_TRUE(skull->Target);
    EXPECT_FLOAT_EQ(skull->Speed, 1);
    EXPECT_EQ(skull->thePlayerr.get(), hero);
    EXPECT_EQ(skull->TheTarget.get(), &hero->object());
  }
}

TEST_F(GoatBossTest, ArrowVolleysFireFiveSecondsApartAndSkipEmptyPoints) {
  LoadBoss();
  ASSERT_EQ(boss->ArrowPoint.size(), 126u);
  // The template leaves gaps: A has 19 arrows, B 16, C 33, D 32.
  // Each volley lives 5 s, so right after a volley only it is in flight.
  hero->transform().SetPosition({40, 0, 0});
  Start("ThrowArrow");
  const int first = CountOut("GoatArrow");
  EXPECT_TRUE(first == 19 || first == 16) << first;
  Seconds(5.05f);
  EXPECT_EQ(CountOut("GoatArrow"), 35 - first);
  Seconds(5);
  EXPECT_EQ(CountOut("GoatArrow"), 33);
  Seconds(5);
  EXPECT_EQ(CountOut("GoatArrow"), 32);
}

TEST_F(GoatBossTest, TheDragonsFlyInBreatheFireAndLeave) {
  LoadBoss();
  SceneObject& dragons = Obj("Arena/Dragons");
  Animator& body = Get<Animator>("Arena/Dragons");
  ASSERT_FALSE(dragons.active_self());
  Start("DoDragon");
  EXPECT_TRUE(dragons.active_in_hierarchy());
  EXPECT_TRUE(body.GetBool("Flying"));
  EXPECT_EQ(boss->GoPoint.get(), &Obj("Arena/DragonClose"));
  const Vec3 from = dragons.transform.position();
  Seconds(1);
  EXPECT_NEAR((dragons.transform.position() - from).Length(), 4, 0.1f);
  // The head aims at the hero.
  SceneObject& head = Obj("Arena/Dragons/Head");
  const Vec3 to_hero = hero->transform().position() - head.transform.position();
  EXPECT_NEAR(head.transform.rotation(), std::atan2(to_hero.y, to_hero.x) * kRadToDeg, 1);

  Seconds(10);  // 11 s: firing
  EXPECT_TRUE(Get<ParticleEffect>("Arena/Dragons/Head/Fire").IsEmitting());
  EXPECT_TRUE(Get<AudioSource>("Arena/Dragons/Head/Fire").IsPlaying());
  Seconds(5.1f);  // 16 s: off they go
  EXPECT_FALSE(body.GetBool("Flying"));
  EXPECT_TRUE(body.GetBool("Healing"));
  EXPECT_EQ(boss->GoPoint.get(), &Obj("Arena/DragonLeave"));
  Seconds(15);
  EXPECT_FALSE(dragons.active_self());
  EXPECT_TRUE(Near(dragons.transform.position(), At("Arena/DragonSpawn")));
}

TEST_F(GoatBossTest, TheRetreatHealsByFourUntilFullThenComesHome) {
  LoadBoss(R"("Health": 10)");
  HitsDown(5);
  Start("HealthLow");
  EXPECT_TRUE(boss->healing);
  EXPECT_EQ(boss->Health, 9);
  EXPECT_FLOAT_EQ(Bar().value, 9);
  const Vec3 hidden_at = BossAt();
  Frames(30);
  EXPECT_TRUE(Near(BossAt(), hidden_at)) << "no hover while healing";
  HookEnters();  // a hit still costs a point: 8
  Seconds(4);    // not above the maximum yet: 12
  EXPECT_EQ(boss->Health, 12);
  EXPECT_TRUE(boss->healing);
  Seconds(4);  // above it: clamped
  EXPECT_EQ(boss->Health, 10);
  EXPECT_FLOAT_EQ(Bar().value, 10);
  EXPECT_FALSE(boss->healing);
  EXPECT_TRUE(Near(BossAt(), At("Arena/Teleports/Teleport0")));
  EXPECT_FALSE(boss->IsSequenceRunning("HealthLow"));
}

// --- The death -----------------------------------------------------------------------------------

TEST_F(GoatBossTest, TheLastHitStoresTheEndStopsTheFightTypesTheLastLineBreaksAndWins) {
  LoadBoss(R"("Health": 2)");
  manager->ChapterNumber = 5;
  boss->StartTheGoat();
  Start("DoSwords");
  Seconds(2);
  BossBody().transform.SetPosition({5, 5, 0});
  HookEnters();
  HookEnters();

  Store& store = engine().store();
  EXPECT_TRUE(boss->Dead);
  EXPECT_EQ(boss->Health, 0);
  EXPECT_EQ(store.GetInt(kNextChapterUnlockedKey), 5);
  EXPECT_EQ(store.GetInt(kGameWonC5Key), 1);
  EXPECT_EQ(store.GetInt(kMainMenuLastChapterKey), 1);
  EXPECT_TRUE(hero->DontTimeSet);
  EXPECT_FALSE(Obj("Arena/Canvas/Health").active_self());
  EXPECT_FALSE(boss->IsSequenceRunning("GoatStarted"));
  EXPECT_FALSE(boss->IsSequenceRunning("DoSwords"));
  EXPECT_TRUE(boss->IsSequenceRunning("ClearSwords"));
  EXPECT_TRUE(Near(BossAt(), At("Arena/Teleports/Teleport0")));
  EXPECT_TRUE(Get<ParticleEffect>("Arena/Puff").IsPlaying()) << "it moved home: a puff";
  EXPECT_EQ(Said(), "");

  Seconds(1.05f);
  EXPECT_TRUE(hero->Immoral);
  const std::string line = "OK WAIT WAIT I... I will give you directions... it's...";
  // At least 0.07 s a character (each wait ends on a frame).
  int frames = 0;
  while (Said() != line && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Said(), line);
  EXPECT_GE(frames * kFrame, (line.size() - 1) * 0.07f);
  EXPECT_FALSE(Obj("Arena/Boss/DeadHead").active_self());
  Seconds(0.7f);  // the last character's wait, then 0.5 s
  EXPECT_TRUE(Obj("Arena/Boss/DeadHead").active_self());
  EXPECT_TRUE(Obj("Arena/Boss/DeadBody").active_self());
  EXPECT_FALSE(Get<SpriteRenderer>("Arena/Boss/Sprite").enabled);
  EXPECT_GT(Get<Body>("Arena/Boss/DeadHead").velocity().y, 0) << "thrown up";
  EXPECT_FALSE(hero->GameWon);
  Seconds(2);
  EXPECT_TRUE(hero->GameWon);

  // Once only: further hook contacts change nothing.
  HookEnters();
  EXPECT_EQ(boss->Health, 0);
  EXPECT_EQ(CountOut("GoatSword"), 0) << "the swords were cleared";
}

TEST_F(GoatBossTest, AKillAtHomePlaysNoPuffAndHealthOneDiesAtTheFirstHit) {
  LoadBoss(R"("Health": 1)");
  BossBody().transform.SetPosition(At("Arena/Teleports/Teleport0"));
  HookEnters();
  EXPECT_TRUE(boss->Dead);
  EXPECT_FALSE(Get<ParticleEffect>("Arena/Puff").IsPlaying());
}

// --- Bad scene data ------------------------------------------------------------------------------

TEST_F(GoatBossTest, MissingPiecesAreSkippedAndTheFightStillEndsInAWin) {
  // No body, no templates, no speech, no dragons, no points: the cycle and every attack run their
  // waits and clone nothing; the hits and the win still work.
  LoadBoss(R"("Parent": null, "Blocker": null, "TheSword": null, "FireBall": null, "FlyingEnemy": null,
              "TheArrow": null, "Dial": null, "TheDragons": null, "DragonsHead": null, "GoPoint": null,
              "GoatPoints": [], "GoToPoints": [], "ArrowPoint": [], "SwordPoints": [null],
              "SwordPointsOriginal": [], "Talk": [], "WaitForNext": [], "Health": 2)");
  boss->StartTheGoat();
  for (const char* attack : {"DoSwords", "SpawnFireBall", "SpawnFlying", "ThrowArrow", "DoDragon", "HealthLow"})
    Start(attack);
  hook->transform.SetPosition({3, 2, 0});
  Seconds(30);
  EXPECT_EQ(CountOut("GoatSword") + CountOut("GoatFireBall") + CountOut("GoatArrow") + CountLive("GoatBlocker") +
                CountOut("SkeletonPursuer"),
            0);
  HitsDown(0);
  Seconds(10);
  EXPECT_TRUE(hero->GameWon);
}

TEST_F(GoatBossTest, EmptyActionsAndUnknownNamesStartNothingAndTheCycleGoesOn) {
  LoadBoss(R"("Actions": [], "Talk": [])");
  boss->StartTheGoat();
  Seconds(20);
  EXPECT_TRUE(boss->IsSequenceRunning("GoatStarted"));
  LoadBoss(R"("Actions": ["NoSuchAttack"], "Talk": ["hm"], "WaitForNext": [5])");
  boss->StartTheGoat();
  Seconds(1.2f);
  EXPECT_EQ(Said(), "hm");
  Seconds(10);
  EXPECT_TRUE(boss->IsSequenceRunning("GoatStarted"));
}

}  // namespace
}  // namespace grapnel::testing
