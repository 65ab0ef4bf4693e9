// The chapter 3 boss in the shipped Chapter3BossMan template beside the real hero, hook and level
// manager: level start, the chase and the retreat, the arms' clamps, each ability's effect and
// timing, the charge speeds, hook damage, the spikes made for it, the indicator's steps, the death,
// the start line and what bad scene data does. Spawned things are templates made in code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bosses/chapter3_boss_man.h"
#include "bosses/fight_start_line.h"
#include "enemies/bats_attack.h"
#include "enemies/eye_of_evils.h"
#include "enemies/spikes.h"
#include "enemies/traps.h"
#include "game/store_keys.h"
#include "platform/physics/area.h"
#include "platform/physics/body.h"
#include "platform/random.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// White is the resting tint of the face and the fans, so a test reads "no ability is showing" as
// equality with it.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kRed{1, 0, 0, 1};

// --- Fixture -------------------------------------------------------------------------------------

/// Two fans with their sprites, for the fan ability.
constexpr const char* kFans = R"(
    {"id": "fanA", "name": "FanA", "components": [{"class": "SpriteRenderer"}, {"class": "Traps", "isFan": true}]},
    {"id": "fanB", "name": "FanB", "components": [{"class": "SpriteRenderer"}, {"class": "Traps", "isFan": true}]})";

// Timers and the game random drive this boss. The tests steer the random and go through
// CallAbility, or start a named operation directly, and then step time to just before and just
// after the moment they check.
class Chapter3BossTest : public ObjectSceneTest {
 protected:
  /// Places the template (boss at (4, 0), speed 2, Health 30, the start line out of the way) with
  /// `fields` (JSON members) on the boss and `arena_set` (more "set" entries, leading comma).
  void LoadBoss(const std::string& fields = "", const std::string& arena_set = "") {
    // `fields` and `arena_set` come after the defaults, so a key given again stands twice and the
    // later one has to win: "speed": 2.5 after "speed": 2 gives a charge speed of 3. The start
    // line sits at (80, 80) so that no hero movement starts the fight by accident.
    LoadWith(std::string(kFans) + R"(, {"id": "arena", "template": "Chapter3BossMan", "name": "Arena", "set": {
                 "StartLine": {"position": [80, 80]},
                 "Boss": {"position": [4, 0], "components": [{"class": "Chapter3BossMan", "speed": 2, "Health": 30,
                   "theFourFans": ["#fanA", "#fanB"], "theFourFansSprites": ["#fanA", "#fanB"])" +
             (fields.empty() ? "" : ", " + fields) + "}]}" + arena_set + "}}");
    boss = &Get<Chapter3BossMan>("Arena/Boss");
  }

  /// Replaces the bat, hole and ball templates by plain ones of these names, so clones can be counted.
  void PlainSpawns() {
    // This writes through `boss`, so it has to follow LoadBoss, and again after each reload.
    boss->Bat = scene().CreateTemplate("TestBat");
    boss->DeathHole = scene().CreateTemplate("TestHole");
    boss->Ball = scene().CreateTemplate("TestBall");
  }
  int CountActive(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == name && o->active_in_hierarchy() && !o->destroyed();
    return n;
  }
  /// The draw CallAbility will make next (the game random is copied, not advanced).
  int NextAbility() {
    // The upper bound is exclusive, so the pick is 0 to 4: charge, fans, bats, holes, balls. The
    // probe is right only while CallAbility makes this same draw before any other.
    Random probe = engine().random;
    return probe.Range(0, 5);
  }
  /// Calls abilities until the next one drawn is `ability`, then that one.
  void RunAbility(int ability) {
    // Unwanted draws are thrown away until the next one is the wanted pick. The cap keeps a pick
    // that never comes from hanging the test; the assertion then fails but leaves only this
    // helper, so the caller runs on.
    for (int i = 0; i < 200 && NextAbility() != ability; ++i) engine().random.Range(0, 5);
    ASSERT_EQ(NextAbility(), ability);
    boss->CallAbility();
  }
  // This sets no flags, unlike the chapter 2 helper: a test that wants a still hook sets
  // HookStoppedNow itself.
  void HookHit() { boss->OnTriggerEnter(*hook->GetComponent<Area>()); }

  Vec3 BossAt() { return Obj("Arena/Boss").transform.position(); }
  UiImage& Indicator() { return Get<UiImage>("Arena/Canvas/Health/Fill"); }
  Slider& Bar() { return Get<Slider>("Arena/Canvas/Health"); }
  Color Face() { return boss->bossFace->color; }

  Chapter3BossMan* boss = nullptr;
};

bool Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) { return (a - b).Length() < tolerance; }
/// An object's local z angle in [0, 360).
float Degrees(const SceneObject& o) {
  // fmod keeps the sign of its first argument, so -80 stays -80 and the next line turns it into
  // 280. That makes the result comparable with the expected angles, which are all positive.
  const float a = std::fmod(o.transform.local_rotation().z, 360.0f);
  return a < 0 ? a + 360 : a;
}

// --- Level start, chase and retreat --------------------------------------------------------------

TEST_F(Chapter3BossTest, LevelStartSetsTheSpeedsFillsTheBarAndTakesTheHero) {
  LoadBoss(R"("speed": 2.5, "Health": 40)");
  EXPECT_FLOAT_EQ(boss->ChargedSpeed, 3);
  EXPECT_FLOAT_EQ(boss->orginalSpeed, 2.5f);
  EXPECT_FLOAT_EQ(Bar().max_value, 40);
  EXPECT_FLOAT_EQ(Bar().value, 40);
  EXPECT_EQ(boss->thePl.get(), hero) << "the template leaves thePl empty: the level's hero";
  EXPECT_FALSE(boss->TargetStart);
  Seconds(1);
  EXPECT_TRUE(Near(BossAt(), {4, 0, 0})) << "idle until the fight starts";
}

TEST_F(Chapter3BossTest, ItChasesTheHeroAtSpeedOnceStarted) {
  LoadBoss();
  hero->Immoral = true;  // its bite would kill him when it gets there
  boss->StartTheGame();
  EXPECT_TRUE(boss->TargetStart);
  Seconds(1);
  EXPECT_NEAR(BossAt().x, 2, 0.05f);
  EXPECT_NEAR(BossAt().y, 0, 1e-4f);
  // Two more seconds allow up to 4 units, enough to reach the hero, so standing within 0.05 of him
  // shows that the boss does not run past.
  Seconds(2);
  EXPECT_TRUE(Near(BossAt(), hero->transform().position(), 0.05f)) << "it stops on the hero";
}

TEST_F(Chapter3BossTest, WhileTheHeroIsAwayItRetreatsToTheHalfItIsInAndComesBack) {
  struct Case {
    float boss_y;
    const char* retreat;
  };
  // The middle point is at y 0: strictly above goes up, at or below goes down.
  for (const Case c : {Case{1, "Arena/TopPoint"}, Case{0, "Arena/BottomPoint"}, Case{-1, "Arena/BottomPoint"}}) {
    SCOPED_TRACE(c.retreat);
    // Both points lie straight above and below the boss at x 4, so the retreat is vertical and its
    // length can be read as speed times time.
    LoadBoss("", R"(, "TopPoint": {"position": [4, 6]}, "BottomPoint": {"position": [4, -6]})");
    Obj("Arena/Boss").transform.SetPosition({4, c.boss_y, 0});
    boss->StartTheGame();
    hero->object().SetActive(false);
    Seconds(1);
    const Vec3 target = Obj(c.retreat).transform.position();
    EXPECT_NEAR((BossAt() - Vec3(4, c.boss_y, 0)).Length(), 2 * 1.25f, 0.05f) << "1.25 × speed";
    // In 1 s the boss covers 2.5 units. From y 0 that leaves 3.5 to BottomPoint, just under the
    // limit of 3.6, while a move to the wrong point would leave 8.5.
    EXPECT_LT((BossAt() - target).Length(), 6.0f - 2.4f);
    hero->object().SetActive(true);
    const Vec3 before = BossAt();
    Frames(1);
    EXPECT_LT((BossAt() - hero->transform().position()).Length(), (before - hero->transform().position()).Length())
        << "back to the chase at once";
  }
}

TEST_F(Chapter3BossTest, TheArmsPointAtTheHeroWithinTheirClamps) {
  struct Case {
    float hero_angle;  // direction from both arms to the hero, degrees
    // A forbidden angle goes to the edge of its range, and not always the nearer one: the right
    // arm's range splits at 170, so 169 becomes 110 but 171 becomes 245, though 110 is closer.
    // Angles outside the ranges, such as 100, pass unchanged.
    float right, left;
  };
  // Right arm: (110, 170) → 110 and (170, 245) → 245; left arm: (0, 65) → 65 and (280, 360) → 280.
  const Case cases[] = {
      {90, 90, 90},   {140, 110, 140}, {169, 110, 169}, {171, 245, 171}, {200, 245, 200}, {30, 30, 65},
      {1, 1, 65},     {320, 320, 280}, {250, 250, 250}, {100, 100, 100}, {70, 70, 70},  {279, 279, 279},
  };
  LoadBoss();
  SceneObject& right = Obj("Arena/Boss/RightStick");
  SceneObject& left = Obj("Arena/Boss/LeftStick");
  boss->StartTheGame();
  // The fight must be on for the arms to aim, but the chase would carry them off the measured
  // point, so the speed is zeroed after the start.
  boss->speed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hero_angle);
    // Both arms at one point, the hero far away in that direction.
    left.transform.SetPosition(right.transform.position());
    const float rad = c.hero_angle * kDegToRad;
    // At 100 units a sideways error of 0.05 turns the angle by only about 0.03 degrees, which
    // stays inside the tolerance.
    hero->transform().SetPosition(right.transform.position() + Vec3(std::cos(rad), std::sin(rad), 0) * 100);
    Frames(1);
    EXPECT_NEAR(Degrees(right), c.right, 0.05f);
    EXPECT_NEAR(Degrees(left), c.left, 0.05f);
  }
}

// --- Abilities -----------------------------------------------------------------------------------

TEST_F(Chapter3BossTest, AnAbilityComesEverySevenSecondsOnceStarted) {
  LoadBoss();
  PlainSpawns();
  Seconds(8);
  EXPECT_FALSE(boss->IsInvoking("CallAbility")) << "no ability before the fight";
  boss->StartTheGame();
  EXPECT_TRUE(boss->IsInvoking("CallAbility"));
  // Every ability shows by 0.1 s after its start: a tint, red fans, or a clone.
  auto something = [&] {
    return Face() != kWhite || boss->theFourFans[0]->PushPower == 3 || CountActive("TestBat") + CountActive("TestHole") +
                                                                            CountActive("TestBall") > 0;
  };
  // The ability is random, so the check accepts the sign of any of the five. At 6.9 s nothing may
  // show yet; at 7.1 s the first call, due at 7 s, must have left its mark.
  Seconds(6.9f);
  EXPECT_FALSE(something());
  Seconds(0.2f);
  EXPECT_TRUE(something());
}

TEST_F(Chapter3BossTest, ChargesAreFasterAtLowHealthAndTheUltraChargeFlickers) {
  struct Case {
    const char* operation;
    int health;
    // The charge speed is 1.2 times the start speed. At 20 health or less a charge takes 1.5 times
    // that, 1.8 in all, and the ultra charge twice that, 2.4, whatever the health. Health 21 and
    // 20 stand on either side of the limit.
    float speed;  // × start speed 2
    Color face;
  };
  const Case cases[] = {
      {"Charge", 21, 2 * 1.2f, kRed},
      {"Charge", 20, 2 * 1.8f, {0.2f, 0, 0, 1}},
      {"UltraCharge", 30, 2 * 2.4f, {}},
      {"UltraCharge", 5, 2 * 2.4f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " at " + std::to_string(c.health));
    LoadBoss();
    boss->Health = c.health;
    ASSERT_TRUE(boss->CallOperation(c.operation));
    const double start = engine().time.time();
    Frames(1);
    EXPECT_NEAR(boss->speed, c.speed, 1e-4f);
    if (std::string(c.operation) == "Charge") {
      EXPECT_EQ(Face(), c.face);
    } else {
      for (int i = 0; i < 5; ++i) {
        const Color f = Face();
        EXPECT_TRUE(f.r <= 0.25f && f.g <= 0.25f && f.b <= 0.25f && f.a == 1) << "a dark flicker";
        Seconds(0.05f);
      }
    }
    EXPECT_EQ(boss->BossJaw->color, Face()) << "the jaw takes the face's colour";
    // The flicker loop uses 0.25 s that the plain charge does not, so the wait is worked out from
    // `start` to land at 3.95 s in both branches. The next 0.1 s crosses the 4 s end.
    Seconds(3.95f - static_cast<float>(engine().time.time() - start));
    EXPECT_NEAR(boss->speed, c.speed, 1e-4f) << "still charging just before 4 s";
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(boss->speed, 2) << "back to the start speed after 4 s";
    EXPECT_EQ(Face(), kWhite);
    // The flicker repeats on its own timer, so the end of the charge has to cancel it; otherwise
    // the face would darken again after turning white.
    EXPECT_FALSE(boss->IsInvoking("UltraChargeChangeColor"));
  }
}

TEST_F(Chapter3BossTest, TheChargePickIsUltraOnlyOnAnEight) {
  LoadBoss();
  int ultra = 0, normal = 0;
  for (int i = 0; i < 60; ++i) {
    while (NextAbility() != 0) engine().random.Range(0, 5);
    // The charge's own draw follows the pick.
    Random after = engine().random;
    // The copy replays the two draws in order: the ability pick, then a number from 0 to 9, of
    // which 8 means ultra. About 6 of the 60 charges should therefore be ultra.
    after.Range(0, 5);
    const bool is_ultra = after.Range(0, 10) == 8;
    boss->CallAbility();
    EXPECT_FLOAT_EQ(boss->speed, boss->ChargedSpeed * (is_ultra ? 2 : 1));
    EXPECT_EQ(boss->IsInvoking("UltraChargeChangeColor"), is_ultra);
    (is_ultra ? ultra : normal)++;
    // No time passes between rounds, so the charge is ended by hand. The cancel then drops the
    // pending return and the flicker, which would otherwise make the next round's IsInvoking check
    // true for a plain charge.
    boss->CallOperation("ReutrnCharge");
    boss->CancelAllInvokes();
  }
  EXPECT_GT(ultra, 0);
  EXPECT_GT(normal, ultra);
}

TEST_F(Chapter3BossTest, TheFansArePushedAndRedForFourSeconds) {
  LoadBoss();
  RunAbility(1);
  Traps& a = Get<Traps>("FanA");
  Traps& b = Get<Traps>("FanB");
  EXPECT_FLOAT_EQ(a.PushPower, 3);
  EXPECT_FLOAT_EQ(b.PushPower, 3);
  EXPECT_EQ(Get<SpriteRenderer>("FanA").color, kRed);
  EXPECT_EQ(Get<SpriteRenderer>("FanB").color, kRed);
  Seconds(3.9f);
  // The checks at 3.9 s and 4.1 s enclose the end of the ability, when push and colour both have
  // to go back.
  EXPECT_FLOAT_EQ(a.PushPower, 3);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(a.PushPower, 1);
  EXPECT_FLOAT_EQ(b.PushPower, 1);
  EXPECT_EQ(Get<SpriteRenderer>("FanA").color, kWhite);
  EXPECT_EQ(Get<SpriteRenderer>("FanB").color, kWhite);
}

TEST_F(Chapter3BossTest, SwarmsAndHolesSpawnAtTheirPointsUntilFourSeconds) {
  struct Case {
    int ability;
    const char* name;
    const char* points;
    int spawns;  // 0, 0.75, ... 3.75 s for bats; 0, 1.25, 2.5, 3.75 s for holes
  };
  for (const Case c : {Case{2, "TestBat", "Arena/BatPoints", 6}, Case{3, "TestHole", "Arena/HolePoints", 4}}) {
    SCOPED_TRACE(c.name);
    LoadBoss();
    PlainSpawns();
    RunAbility(c.ability);
    // The last spawn of both kinds falls at 3.75 s. The fight itself was never started, so no
    // repeated ability can add clones during the later 3 s.
    Seconds(4.2f);
    EXPECT_EQ(CountActive(c.name), c.spawns);
    ASSERT_NE(boss->DoPosition.get(), nullptr);
    EXPECT_EQ(boss->DoPosition->transform.parent(), &Obj(c.points)) << "DoPosition is one of the points";
    Seconds(3);
    EXPECT_EQ(CountActive(c.name), c.spawns) << "none after 4 s";
  }
}

TEST_F(Chapter3BossTest, ABallVolleyIsSixSpawnsInFourSecondsEachFlashingTheFace) {
  LoadBoss();
  PlainSpawns();
  // Predict each spawn's kind from a copy of the game random: 1 is a full ring, 0 one ball.
  const int ring = static_cast<int>(boss->BossFrom.size());
  for (int i = 0; i < 200 && NextAbility() != 4; ++i) engine().random.Range(0, 5);
  // The copy is taken before CallAbility, and its first draw uses up the ability pick, so the next
  // draw is the first spawn's kind.
  Random probe = engine().random;
  probe.Range(0, 5);
  int expected = 0;
  for (int spawn = 0; spawn < 6; ++spawn) {
    if (probe.Range(0, 2) == 1) {
      expected += ring;
    } else {
      // A single ball makes one more draw, for its point, while a ring makes none. Leaving it out
      // would shift all later kinds. With kinds 1, 0, 0, 1, 0, 1 the total is three rings and 3
      // balls.
      probe.Range(0, 4);  // the single-ball point
      expected += 1;
    }
  }
  boss->CallAbility();
  EXPECT_EQ(Face(), kRed);
  Seconds(0.25f);
  EXPECT_EQ(Face(), kWhite) << "white again 0.2 s after a spawn";
  Seconds(4);
  EXPECT_EQ(CountActive("TestBall"), expected);
}

TEST_F(Chapter3BossTest, TheShippedSpawnsComeFromTheCopiesMadeAtLevelStart) {
  LoadBoss();
  // PlainSpawns is left out here, since the copies belong to the shipped templates. An unchanged
  // object count after a bat, a hole and a ball means that all three came from those copies.
  const std::size_t objects = scene().objects().size();
  boss->SpawnBats();
  boss->SpawnHole();
  boss->CallOperation("SpawnBall");
  EXPECT_EQ(scene().objects().size(), objects) << "nothing new is cloned while copies last";
  Frames(1);
  EXPECT_NE(scene().FindFirst<BatsAttack>(), nullptr) << "the bat is out and running";
}

// --- Damage --------------------------------------------------------------------------------------

TEST_F(Chapter3BossTest, OnlyTheFlyingHookHurts) {
  LoadBoss();
  boss->OnTriggerEnter(*hero->GetComponent<Area>());  // not the hook
  hero->HookStoppedNow = true;                        // a still hook
  HookHit();
  EXPECT_EQ(boss->Health, 30);
  hero->HookStoppedNow = false;
  HookHit();
  EXPECT_EQ(boss->Health, 29);
  EXPECT_FLOAT_EQ(Bar().value, 29);
}

TEST_F(Chapter3BossTest, AThrownHookHitsOnceEvenBeforeTheFight) {
  LoadBoss();
  hero->transform().SetPosition({1, 0, 0});
  Tap({4, 0, 0});
  Seconds(0.6f);
  EXPECT_EQ(boss->Health, 29);
  Seconds(1);
  EXPECT_EQ(boss->Health, 29) << "the hook that stuck does no more";
}

TEST_F(Chapter3BossTest, SpikesMadeForItPassOnAFlyingHooksHits) {
  LoadBoss("", "");
  SceneObject* spike = scene().CreateObject("BossSpike");
  // The spike stands far from the boss at (4, 0), so a lost point of health can only have come
  // through `man`, not from the hook touching the boss.
  spike->transform.SetPosition({-3, 3, 0});
  Area* area = spike->AddComponent<BoxArea>();
  area->is_trigger = true;
  Spikes* spikes = spike->AddComponent<Spikes>();
  spikes->forBoss = true;
  spikes->man = &Obj("Arena/Boss");
  hook->SetActive(true);
  MoveTo(*hook, {-3, 3, 0});
  EXPECT_EQ(boss->Health, 29);
  // The hook has to leave the spike first, because the hit is reported on entering; coming back
  // then makes a new contact, this time with a still hook.
  MoveTo(*hook, {-8, 3, 0});
  hero->HookStoppedNow = true;
  MoveTo(*hook, {-3, 3, 0});
  EXPECT_EQ(boss->Health, 29) << "a still hook reports nothing";
}

TEST_F(Chapter3BossTest, TheIndicatorDarkensInThreeSteps) {
  // Starting at 102 lets the test see the colour before the first limit. The limits at 100, 50 and
  // 20 are then checked on both sides, and the steps must go downwards because GetDamaged can only
  // lower the health.
  LoadBoss(R"("Health": 102)");
  const Color start = Indicator().color;
  struct Step {
    int health;
    Color color;
  };
  const Step steps[] = {{101, start},
                        {100, {0, 0.9f, 0, 1}},
                        {51, {0, 0.9f, 0, 1}},
                        {50, {0, 0.65f, 0, 1}},
                        {21, {0, 0.65f, 0, 1}},
                        {20, {0, 0.4f, 0, 1}},
                        {1, {0, 0.4f, 0, 1}}};
  for (const Step& s : steps) {
    while (boss->Health > s.health) boss->GetDamaged();
    EXPECT_EQ(Indicator().color, s.color) << "at " << s.health;
    EXPECT_FLOAT_EQ(Bar().value, static_cast<float>(s.health));
  }
}

TEST_F(Chapter3BossTest, DeathClearsBatsAndEyesWinsStoresTheChapterOnce) {
  LoadBoss(R"("Health": 2)");
  manager->ChapterNumber = 3;
  boss->deathEffect = scene().CreateTemplate("BossDust");
  scene().CreateObject("Bat")->AddComponent<BatsAttack>();
  scene().CreateObject("Eye")->AddComponent<EyeOfEvils>();
  scene().CreateObject("LevelSpike")->AddComponent<Spikes>();
  // Starting the fight sets the ability timer going, so the later check that it no longer runs
  // really tests the death.
  boss->StartTheGame();

  boss->GetDamaged();
  EXPECT_FALSE(boss->dead());
  boss->GetDamaged();
  EXPECT_TRUE(boss->dead());
  EXPECT_EQ(boss->Health, 0);
  EXPECT_TRUE(hero->Immoral);
  EXPECT_TRUE(hero->GameWon);
  EXPECT_EQ(engine().store().GetInt(kNextChapterUnlockedKey), 3);
  EXPECT_EQ(engine().store().GetInt(kGameWonC3Key), 1);
  EXPECT_FALSE(boss->IsInvoking("CallAbility"));

  // A second hit in the frame of the death repeats nothing.
  engine().store().SetInt(kGameWonC3Key, 7);
  // The 7 just stored is a marker: a death handled twice would write 1 over it. Health staying at
  // 0 shows that neither call took another point.
  HookHit();
  boss->GetDamaged();
  EXPECT_EQ(boss->Health, 0);
  EXPECT_EQ(engine().store().GetInt(kGameWonC3Key), 7);

  // This frame removes the boss, so `boss` must not be used below. The bar hangs under the canvas
  // and not under the boss, which is why it can still be read.
  Frames(1);
  EXPECT_EQ(CountActive("BossDust"), 1);
  EXPECT_EQ(CountActive("Bat"), 0);
  EXPECT_EQ(CountActive("Eye"), 0);
  EXPECT_EQ(CountActive("LevelSpike"), 1) << "the level's spikes stay";
  EXPECT_EQ(scene().FindFirst<Chapter3BossMan>(true), nullptr) << "the boss is gone";
  EXPECT_EQ(CountActive("Health"), 1) << "the bar stays, empty";
  EXPECT_FLOAT_EQ(Bar().value, 0);
}

// --- Start line and bad data ---------------------------------------------------------------------

TEST_F(Chapter3BossTest, TheStartLineStartsTheFightWhenTheHeroFirstCrossesIt) {
  LoadBoss("", R"(, "StartLine": {"position": [-3, 0]})");
  // The crate has a body and an area like a real visitor, so its passage shows that the line
  // reacts to the hero and not to whatever touches it.
  SceneObject* crate = scene().CreateObject("Crate");
  crate->AddComponent<Body>();
  crate->AddComponent<BoxArea>();
  MoveTo(*crate, {-3, 0, 0});
  EXPECT_FALSE(boss->TargetStart);
  MoveHero({-3, 0, 0});
  EXPECT_TRUE(boss->TargetStart);
  EXPECT_TRUE(Get<FightStartLine>("Arena/StartLine").Crossed);
  MoveHero({6, 6, 0});
  MoveHero({-3, 0, 0});
  EXPECT_TRUE(boss->IsInvoking("CallAbility"));
}

TEST_F(Chapter3BossTest, EmptyListsAndMissingPiecesSpawnNothingAndStandStill) {
  // FanB has no matching entry in the sprite list, and TheBoss, the object that gets moved, is
  // null, as are both retreat points. Each gap has to be skipped without stopping the rest of its
  // ability.
  LoadBoss(R"("BatPoints": [], "DeathHolePoints": [], "BallPoints": [], "BossFrom": [], "theFourFansSprites": ["#fanA"],
              "TheBoss": null, "RightStick": null, "bossFace": null, "TopPoint": null, "BottomPoint": null)");
  const std::size_t objects = scene().objects().size();
  boss->StartTheGame();
  for (int ability = 0; ability < 5; ++ability) RunAbility(ability);
  // Five seconds pass the 4 s end of the abilities but stay short of the 7 s at which the timer
  // would call another one.
  Seconds(5);
  EXPECT_EQ(scene().objects().size(), objects) << "no bat, hole or ball";
  EXPECT_EQ(boss->DoPosition.get(), nullptr);
  EXPECT_FLOAT_EQ(Get<Traps>("FanB").PushPower, 1) << "a fan without a sprite is still raised and lowered";
  EXPECT_TRUE(Near(BossAt(), {4, 0, 0})) << "without TheBoss nothing moves";
  // With the hero away the boss would retreat, so this checks that path too, with no point to go
  // to and nothing to move.
  hero->object().SetActive(false);
  Seconds(0.5f);
  EXPECT_TRUE(Near(BossAt(), {4, 0, 0}));
}

}  // namespace
}  // namespace grapnel::testing
