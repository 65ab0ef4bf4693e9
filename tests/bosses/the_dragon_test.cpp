// The dragon in the shipped TheDragon template beside the real hero, hook and level manager: level
// start, the head's aim, the flight, each attack's effect and timing, the anger's healing, the hit
// boxes, the beating and the win, the balls and the fire, and what bad scene data does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/dragon_ball.h"
#include "bosses/dragon_fire.h"
#include "bosses/the_dragon.h"
#include "game/store_keys.h"
#include "platform/store.h"
#include "platform/ui/slider.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// --- Fixture -------------------------------------------------------------------------------------

/// The template's points, relative to the arena root at the origin; the dragon waits at (8, 3),
/// away from the hero at the origin.
const Vec3 kHover{4, 2.5f, 0};
const Vec3 kDive{-4, -3.5f, 0};
const Vec3 kStart{8, 3, 0};

class TheDragonTest : public ObjectSceneTest {
 protected:
  /// Places the template with `fields` (JSON members) on the main dragon and `arena_set` (more
  /// "set" entries, leading comma) inside the arena.
  void LoadDragon(const std::string& fields = "", const std::string& arena_set = "") {
    LoadWith(R"({"template": "TheDragon", "name": "Arena", "set": {"Dragon": {"position": [8, 3],
                 "components": [{"class": "TheDragon")" +
             (fields.empty() ? "" : ", " + fields) + "}]}" + arena_set + "}}");
    dragon = &Get<TheDragon>("Arena/Dragon");
  }
  /// Only this attack in the chain, so that each next attack is the same one.
  void LoadOnly(const std::string& attack, const std::string& more = "") {
    LoadDragon(R"("FunctionNames": [")" + attack + R"("])" + (more.empty() ? "" : ", " + more));
  }

  /// A hit box by its path below the dragon ("HitBoxBody", "Head/HitBoxHead", "HitBoxTail").
  TheDragon& HitBox(const std::string& path) { return Get<TheDragon>("Arena/Dragon/" + path); }
  Area& HookArea() { return *hook->GetComponent<Area>(); }
  /// The hook flying into a hit box, then out of it.
  void HookIn(TheDragon& box) { box.OnTriggerEnter(HookArea()); }
  void HookOut(TheDragon& box) { box.OnTriggerExit(HookArea()); }
  void HitOnce() {
    HookIn(HitBox("HitBoxBody"));
    HookOut(HitBox("HitBoxBody"));
  }

  int CountActive(const std::string& name) {
    int n = 0;
    for (auto& o : scene().objects()) n += o->name == name && o->active_in_hierarchy();
    return n;
  }
  Vec3 DragonAt() { return Obj("Arena/Dragon").transform.position(); }
  float HeadRotation() { return Obj("Arena/Dragon/Head").transform.rotation(); }
  ParticleEffect& Fire() { return Get<ParticleEffect>("Arena/Dragon/Head/FireMouth"); }
  AudioSource& Sound(int i) { return Get<AudioSource>(i == 0 ? "Arena/Dragon/FireSound" : "Arena/Dragon/RoarSound"); }
  Animator& Body() { return Get<Animator>("Arena/Dragon"); }
  Slider& Bar() { return Get<Slider>("Arena/Canvas/Health"); }
  Color HealthColor() { return Get<UiImage>("Arena/Canvas/Health/Fill").color; }

  TheDragon* dragon = nullptr;
};

/// The angle from `a` to `b` in degrees within (-180, 180].
float AngleApart(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

const Color kGreen{0, 1, 0, 1};
const Color kRed{1, 0, 0, 1};

// --- Level start, aim and flight -----------------------------------------------------------------

TEST_F(TheDragonTest, LevelStartRecordsColoursZoomsOutFillsTheBarAndFlies) {
  LoadDragon(R"("Health": 12)");
  EXPECT_TRUE(manager->NoZoomer);
  EXPECT_FLOAT_EQ(manager->Zoomer->orthographic_size, 7.5f);
  EXPECT_FLOAT_EQ(Bar().max_value, 12);
  EXPECT_FLOAT_EQ(Bar().value, 12);
  EXPECT_TRUE(Body().GetBool("Flying"));
  ASSERT_EQ(dragon->OrgColors.size(), dragon->DragonSprites.size());
  const Color dim{0.78f, 0.72f, 0.78f, 1};  // the back wing's own shade
  EXPECT_EQ(dragon->OrgColors[1], dim);
  EXPECT_EQ(dragon->TheTarget.get(), &hero->object()) << "the hero when the scene names no target";

  // Waiting: neither flight nor attack until the fight starts.
  Seconds(2);
  EXPECT_TRUE(SamePosition(DragonAt(), kStart));
  EXPECT_FALSE(dragon->IsSequenceRunning("DoFire"));
  EXPECT_EQ(CountActive("DragonBall"), 0);
}

TEST_F(TheDragonTest, TheHeadTurnsToTheHeroFromLevelStartOn) {
  LoadDragon();
  for (Vec3 hero_at : {Vec3(0, 0), Vec3(10, -4), Vec3(4, 12)}) {
    MoveHero(hero_at, 20);
    const Vec3 to = hero_at - Obj("Arena/Dragon/Head").transform.position();
    const float aim = std::atan2(to.y, to.x) * kRadToDeg + dragon->value;
    EXPECT_NEAR(AngleApart(HeadRotation(), aim), 0, 0.05f) << hero_at.x << ", " << hero_at.y;
  }
  // One frame turns most of the way: 50 x 1/60 of it.
  const float before = HeadRotation();
  MoveHero({8, -10}, 0);
  Frames(1);
  const Vec3 to = Vec3(8, -10) - Obj("Arena/Dragon/Head").transform.position();
  const float aim = std::atan2(to.y, to.x) * kRadToDeg + dragon->value;
  EXPECT_NEAR(AngleApart(before, HeadRotation()), AngleApart(before, aim) * 50 / 60.0f, 0.05f);
}

TEST_F(TheDragonTest, TheFightFliesToTheHoverPointAtSpeedInThePlane) {
  LoadDragon(R"("Speed": 3)");
  Obj("Arena/Dragon").transform.SetPosition({8, 3, 2});
  dragon->StartTheDragon();
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/HoverPoint"));
  EXPECT_TRUE(dragon->DragonGo);
  EXPECT_TRUE(dragon->IsSequenceRunning("DoFire"));
  Frames(30);
  const Vec3 at = DragonAt();
  EXPECT_EQ(at.z, 0);
  EXPECT_NEAR((Vec3(at.x, at.y, 0) - kStart).Length(), 1.5f, 1e-3f);
  Seconds(2);
  EXPECT_TRUE(SamePosition(DragonAt(), kHover));
}

TEST_F(TheDragonTest, TheOpeningLineStartsTheFightOnce) {
  LoadOnly("DoExplode", R"("Speed": 0)");
  Obj("Arena/Dragon").transform.SetPosition({8, 30, 0});  // its balls never reach the hero here
  hero->WaitforStart = false;
  hero->CallDial();
  Seconds(3.5f);  // "start0" at 0.05 s a character, then 2.5 s
  EXPECT_TRUE(dragon->IsSequenceRunning("DoFire")) << "the fight opens with the fire breath";
  dragon->doCycle();  // a second opening end starts no second chain
  Seconds(7.9f);      // the breath (6 s), then the burst's four balls
  EXPECT_TRUE(dragon->IsSequenceRunning("DoExplode"));
  EXPECT_EQ(CountActive("DragonBall"), 4);
}

// --- Attacks -------------------------------------------------------------------------------------

TEST_F(TheDragonTest, FireBreathWaitsASecondThenBurnsForFive) {
  LoadOnly("DoFire");
  dragon->StartSequence("DoFire");
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/HoverPoint"));
  Seconds(0.95f);
  EXPECT_FALSE(Fire().IsEmitting());
  Seconds(0.1f);
  EXPECT_TRUE(Fire().IsEmitting());
  EXPECT_TRUE(Sound(0).IsPlaying());
  Seconds(4.9f);
  EXPECT_TRUE(dragon->IsSequenceRunning("DoFire"));
  EXPECT_EQ(dragon->WhichFunction, 0);
}

TEST_F(TheDragonTest, TheDiveFliesToTheDivePointPlusStayDisAndBack) {
  LoadOnly("DoAttack", R"("Speed": 40, "stayDis": [1, 2, 9])");
  dragon->StartTheDragon();
  dragon->StopAllSequences();
  dragon->StartSequence("DoAttack");
  EXPECT_FALSE(dragon->DragonGo);
  EXPECT_TRUE(dragon->DragonGo2);
  Seconds(0.9f);
  EXPECT_TRUE(SamePosition(DragonAt(), kHover + Vec3(1, 2, 0))) << "the attack flight keeps the offset";
  Seconds(0.2f);
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/DivePoint"));
  EXPECT_TRUE(Sound(1).IsPlaying());
  Seconds(1);
  EXPECT_TRUE(SamePosition(DragonAt(), kDive + Vec3(1, 2, 0)));
  Seconds(4);  // 6 s in: back toward the hover point
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/HoverPoint"));
  Seconds(1);  // 7 s: normal flight again, and the next dive
  EXPECT_TRUE(dragon->DragonGo2) << "the next dive has begun";
  EXPECT_TRUE(dragon->IsSequenceRunning("DoAttack"));
}

TEST_F(TheDragonTest, BurstsCloneBallsAtTheMouthOnTheirBeat) {
  struct Case {
    const char* attack;
    /// Seconds after the start at which each ball comes out.
    std::vector<float> balls;
  };
  const Case cases[] = {
      {"DoExplode", {1, 1.25f, 1.5f, 1.75f}},
      {"FlyingAttack", {1, 1.25f, 1.35f, 1.6f, 1.7f, 1.95f, 2.05f}},
      {"GroundAttack", {8, 8.25f, 8.5f, 8.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attack);
    // High above the hero, standing still: every ball launched is still out when counted.
    LoadOnly(c.attack, R"("Speed": 0)");
    Obj("Arena/Dragon").transform.SetPosition({8, 30, 0});
    dragon->StartSequence(c.attack);
    std::vector<float> out;
    for (int frame = 1; frame <= 60 * 10 && out.size() < c.balls.size() + 1; ++frame) {
      Frames(1);
      while (static_cast<int>(out.size()) < CountActive("DragonBall")) out.push_back(frame * kFrame);
    }
    ASSERT_EQ(out.size(), c.balls.size());
    // A wait ends on the first frame at or past its time, so each one may add a frame.
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], c.balls[i], (i + 2) * kFrame) << "ball " << i;
    // Each one left from the mouth.
    for (DragonBall* ball : scene().FindAll<DragonBall>())
      EXPECT_FALSE(SamePosition(ball->transform().position(), {}));
  }
}

TEST_F(TheDragonTest, TheFlyingAttackHalvesTheSpeedAndRestoresIt) {
  LoadOnly("FlyingAttack", R"("Speed": 4)");
  dragon->StartSequence("FlyingAttack");
  EXPECT_FLOAT_EQ(dragon->Speed, 2);
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/FlyingAttackPoint"));
  EXPECT_TRUE(Fire().IsEmitting());
  Seconds(7.3f);  // 1 s, the seven balls' waits (6.05 s): back to the hover point, fire out
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/HoverPoint"));
  EXPECT_FALSE(Fire().IsEmitting());
  EXPECT_FLOAT_EQ(dragon->Speed, 2);
  Seconds(1);
  EXPECT_FLOAT_EQ(dragon->Speed, 2) << "restored, then halved by the next flying attack";
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/FlyingAttackPoint"));
}

TEST_F(TheDragonTest, TheGroundAttackLandsAndBreathesFireWithTheHeadOnly) {
  LoadOnly("GroundAttack");
  dragon->StartSequence("GroundAttack");
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/GroundPoint"));
  EXPECT_FALSE(Body().GetBool("Flying"));
  Seconds(2.95f);
  EXPECT_FALSE(Fire().IsEmitting());
  Seconds(0.1f);
  EXPECT_TRUE(Fire().IsEmitting());
  Seconds(9);  // past the balls: the next attack has begun
  EXPECT_TRUE(dragon->IsSequenceRunning("GroundAttack"));
  EXPECT_FALSE(Body().GetBool("Flying"));
}

TEST_F(TheDragonTest, AngerRecoloursHealsUpToTheMaximumAndRestores) {
  LoadOnly("AngerMode", R"("Health": 30)");
  dragon->Health = 3;
  dragon->StartSequence("AngerMode");
  EXPECT_EQ(dragon->DragonSprites[0]->color, dragon->AngerColors[0]);
  EXPECT_TRUE(Body().GetBool("Healing"));
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/AngerPoint"));
  EXPECT_TRUE(Sound(1).IsPlaying());
  Seconds(1.1f);
  EXPECT_EQ(dragon->Health, 8);
  EXPECT_FLOAT_EQ(Bar().value, 8);
  Seconds(1);
  EXPECT_EQ(dragon->Health, 13);
  EXPECT_EQ(HealthColor(), kGreen);
  dragon->Health = 27;
  Seconds(1);
  EXPECT_EQ(dragon->Health, 30) << "never above the bar's maximum";
  Seconds(6.1f);
  EXPECT_FALSE(Body().GetBool("Healing"));
  EXPECT_EQ(dragon->DragonSprites[0]->color, dragon->OrgColors[0]);
}

TEST_F(TheDragonTest, AttackFiveOnlyAtTwentyFiveHealthOrBelow) {
  // Index 5 is the anger; every other index names nothing, so the chain stops after each pick.
  const std::string names = R"("FunctionNames": ["none", "none", "none", "none", "none", "AngerMode"])";
  for (int health : {26, 25}) {
    SCOPED_TRACE(health);
    LoadDragon(names + R"(, "Health": 30)");
    dragon->Health = health;
    int picked[6] = {};
    for (int i = 0; i < 30; ++i) {
      dragon->StopAllSequences();
      dragon->StartSequence("DoFire");
      Seconds(6.05f);
      ++picked[dragon->WhichFunction];
      dragon->Health = health;  // the anger heals
    }
    if (health > 25) {
      EXPECT_EQ(picked[5], 0);
      EXPECT_GT(picked[2], 0);
    } else {
      EXPECT_GT(picked[5], 0);
    }
  }
}

// --- Hit boxes, health and the indicator ---------------------------------------------------------

TEST_F(TheDragonTest, EachHookEntryCostsOnePointUntilItLeaves) {
  LoadDragon(R"("Health": 20)");
  TheDragon& body = HitBox("HitBoxBody");
  TheDragon& head = HitBox("Head/HitBoxHead");
  HookIn(body);
  HookIn(body);  // staying inside
  EXPECT_EQ(dragon->Health, 19);
  EXPECT_TRUE(body.Again);
  HookIn(head);  // two hit boxes at once: two points
  EXPECT_EQ(dragon->Health, 18);
  HookOut(body);
  EXPECT_FALSE(body.Again);
  HookIn(body);
  EXPECT_EQ(dragon->Health, 17);
  EXPECT_FLOAT_EQ(Bar().value, 17);

  // Only the flying hook: not a hook that has been still, nor another body named otherwise.
  HookOut(body);
  hero->HookStoppedNow = true;
  HookIn(body);
  hero->HookStoppedNow = false;
  body.OnTriggerEnter(*Obj("Arena/Dragon/HitBoxTail").GetComponent<Area>());
  EXPECT_EQ(dragon->Health, 17);
  // The main dragon's own contacts do nothing.
  dragon->OnTriggerEnter(HookArea());
  EXPECT_EQ(dragon->Health, 17);
}

TEST_F(TheDragonTest, AThrownHookHitsTheDragonForReal) {
  LoadDragon(R"("Health": 5)");
  Obj("Arena/Dragon").transform.SetPosition({4, 0, 0});
  hero->transform().SetPosition({-1, 0, 0});
  Frames(2);
  Tap({4, 0, 0});
  Seconds(0.6f);
  EXPECT_LE(dragon->Health, 4);
  EXPECT_GE(dragon->Health, 3) << "at most body and head at once";
}

TEST_F(TheDragonTest, TouchingAHitBoxKillsAHurtableHero) {
  LoadDragon();
  TheDragon& tail = HitBox("HitBoxTail");
  Area& hero_area = *hero->GetComponent<Area>();
  hero->Immoral = true;
  tail.OnTriggerEnter(hero_area);
  EXPECT_FALSE(hero->KillOnce);
  hero->Immoral = false;
  hero->GameWon = true;
  tail.OnTriggerEnter(hero_area);
  EXPECT_FALSE(hero->KillOnce);
  hero->GameWon = false;
  tail.OnTriggerEnter(hero_area);
  EXPECT_TRUE(hero->KillOnce);
  EXPECT_EQ(dragon->Health, 30) << "the hero's body costs the dragon nothing";
}

TEST_F(TheDragonTest, TheIndicatorIsRedAtTenOrLessAfterAHitAndGreenAfterAHeal) {
  LoadOnly("AngerMode", R"("Health": 30)");
  dragon->Health = 12;
  HitOnce();
  EXPECT_EQ(HealthColor(), kGreen);  // 11
  HitOnce();
  EXPECT_EQ(dragon->Health, 10);
  EXPECT_EQ(HealthColor(), kRed);
  dragon->Health = 5;
  dragon->StartSequence("AngerMode");
  Seconds(1.05f);
  EXPECT_EQ(dragon->Health, 10);
  EXPECT_EQ(HealthColor(), kGreen) << "at exactly 10 the last change decides";
}

// --- The beating and the win ---------------------------------------------------------------------

TEST_F(TheDragonTest, TheBeatingStopsTheAttacksFliesOffAtDoubleSpeedAndWinsFourSecondsLater) {
  LoadDragon(R"("Health": 2, "Speed": 3)");
  manager->ChapterNumber = 4;
  manager->GoTimer = true;
  dragon->StartTheDragon();
  HitOnce();
  EXPECT_EQ(dragon->Health, 1);
  EXPECT_EQ(HealthColor(), kRed);
  HitOnce();
  EXPECT_EQ(dragon->Health, 0);
  EXPECT_TRUE(hero->Immoral);
  EXPECT_TRUE(hero->DontTimeSet);
  EXPECT_FALSE(dragon->IsSequenceRunning("DoFire"));
  EXPECT_FLOAT_EQ(dragon->Speed, 6);
  EXPECT_EQ(dragon->Point.get(), &Obj("Arena/ExitPoint"));
  EXPECT_TRUE(manager->UnlockNextLevelOnlyOnce);
  EXPECT_FALSE(manager->GoTimer) << "the time is stored";
  EXPECT_FLOAT_EQ(Bar().value, 0);

  HitOnce();  // a beaten dragon takes nothing more
  EXPECT_EQ(dragon->Health, 0);
  EXPECT_FLOAT_EQ(dragon->Speed, 6);

  const Vec3 from = DragonAt();
  Seconds(1);
  EXPECT_NEAR((DragonAt() - from).Length(), 6, 1e-2f);
  Seconds(2.9f);
  EXPECT_FALSE(hero->GameWon);
  EXPECT_EQ(engine().store().GetInt(kGameWonC4Key), 0);
  Seconds(0.2f);
  EXPECT_TRUE(hero->GameWon);
  EXPECT_EQ(engine().store().GetInt(kNextChapterUnlockedKey), 4);
  EXPECT_EQ(engine().store().GetInt(kGameWonC4Key), 1);
  EXPECT_FALSE(Body().GetBool("Flying"));
  EXPECT_TRUE(Body().GetBool("Healing"));
  EXPECT_FALSE(dragon->IsInvoking("WinThis")) << "once only";
  EXPECT_EQ(CountActive("DragonBall"), 0) << "no attack followed";
}

TEST_F(TheDragonTest, ABeatingMidAttackKeepsThatAttacksFlight) {
  // During the flying attack the halved speed doubles back to the normal one.
  LoadOnly("FlyingAttack", R"("Health": 1, "Speed": 4)");
  dragon->StartSequence("FlyingAttack");
  HitOnce();
  EXPECT_FLOAT_EQ(dragon->Speed, 4);
  // During the dive the attack flight aims at the exit point plus stayDis.
  LoadOnly("DoAttack", R"("Health": 1, "Speed": 100, "stayDis": [0, -2])");
  dragon->StartSequence("DoAttack");
  HitOnce();
  Seconds(1);
  EXPECT_TRUE(SamePosition(DragonAt(), Obj("Arena/ExitPoint").transform.position() + Vec3(0, -2, 0)));
}

// --- Balls and fire ------------------------------------------------------------------------------

/// A muzzle of the test's own in place of the turning head's: balls leave from `at` along `up`.
SceneObject* Muzzle(Scene& scene, TheDragon& dragon, Vec3 at, float rotation) {
  SceneObject* muzzle = scene.CreateObject("Muzzle");
  muzzle->transform.SetPosition(at);
  muzzle->transform.SetRotation(rotation);
  dragon.ExplosivePoint = muzzle;
  return muzzle;
}
SceneObject* Wall(Scene& scene, Vec3 at) {
  SceneObject* wall = scene.CreateObject("Wall");
  wall->AddComponent<BoxArea>()->size = {1, 10};
  wall->transform.SetPosition(at);
  return wall;
}

TEST_F(TheDragonTest, ABallGoesOffOnAWallAndKillsTheHeroNearby) {
  LoadOnly("DoExplode");
  Muzzle(scene(), *dragon, {3, 0, 0}, -90);  // toward +x
  Wall(scene(), {6, 0, 0});
  MoveHero({5, -1.1f, 0}, 1);  // below the balls' line, within the blast's radius of the wall
  dragon->StartSequence("DoExplode");
  Seconds(1.5f);
  EXPECT_TRUE(hero->KillOnce);
  Seconds(1.5f);
  EXPECT_EQ(CountActive("DragonBall"), 0) << "spent balls go back to the pool";
}

TEST_F(TheDragonTest, BallsComeFromThePoolMadeAtLevelStart) {
  LoadOnly("DoExplode");
  Muzzle(scene(), *dragon, {3, 0, 0}, -90);
  Wall(scene(), {6, 0, 0});
  MoveHero({-6, -6, 0}, 1);
  int made = 0;
  for (auto& o : scene().objects()) made += o->name == "DragonBall" && !o->dormant();
  EXPECT_EQ(made, 14);
  dragon->StartSequence("DoExplode");
  Seconds(60);  // nine bursts: 36 balls
  int balls = 0;
  for (auto& o : scene().objects()) balls += o->name == "DragonBall" && !o->dormant();
  EXPECT_EQ(balls, 14);
  EXPECT_FALSE(hero->KillOnce) << "out of the blasts' reach";
}

TEST_F(TheDragonTest, ABallGoesOffAtTheEndOfItsFuseAndOnTheHero) {
  LoadOnly("DoExplode");
  Muzzle(scene(), *dragon, {3, 0, 0}, 0);  // straight up, over nothing
  dragon->StartSequence("DoExplode");
  Seconds(1.02f);
  std::vector<DragonBall*> out = scene().FindAll<DragonBall>();
  ASSERT_EQ(out.size(), 1u);
  DragonBall* ball = out[0];
  Seconds(ball->FuseTime - 0.1f);
  EXPECT_FALSE(ball->exploded());
  Seconds(0.15f);
  EXPECT_TRUE(ball->exploded());
  EXPECT_FALSE(hero->KillOnce);

  LoadOnly("DoExplode");
  Muzzle(scene(), *dragon, {-3, 0, 0}, -90);  // at the hero
  dragon->StartSequence("DoExplode");
  Seconds(1.7f);
  EXPECT_TRUE(hero->KillOnce);
}

TEST_F(TheDragonTest, FireParticlesBurnTheHeroUnderTheHazardRules) {
  LoadDragon();
  DragonFire& fire = Get<DragonFire>("Arena/Dragon/Head/FireMouth");
  fire.OnParticleHit(Obj("Arena/HoverPoint"));
  hero->Immoral = true;
  fire.OnParticleHit(hero->object());
  EXPECT_FALSE(hero->KillOnce);
  hero->Immoral = false;
  fire.OnParticleHit(hero->object());
  EXPECT_TRUE(hero->KillOnce);
}

// --- Bad scene data ------------------------------------------------------------------------------

TEST_F(TheDragonTest, MissingDataHoldsStillOrSkipsAndNeverStopsTheLevel) {
  struct Case {
    const char* name;
    const char* fields;
  };
  const Case cases[] = {
      {"no points", R"("Points": [])"},
      {"a missing point", R"("Points": [null, null, null, null, null, null])"},
      {"no sounds or colours", R"("DragonAudio": [], "OrgColors": [], "AngerColors": [])"},
      {"no head, animators, fire, ball or bar", R"("DragonsHead": null, "DragonAnima": null, "DragonHeadAnima": null,
          "FireMouth": null, "ExplosiveBall": null, "ExplosivePoint": null, "HealthDisplay": null, "HealthImage": null)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hero cannot be hurt here: only what the dragon does with its data is under test.
    LoadDragon(std::string(c.fields) + R"(, "Health": 3, "FunctionNames": ["DoFire", "DoAttack", "DoExplode",
               "FlyingAttack", "GroundAttack", "AngerMode"])");
    hero->Immoral = true;
    dragon->StartTheDragon();
    Seconds(30);
    if (std::string(c.name).find("point") != std::string::npos) {
      EXPECT_TRUE(SamePosition(DragonAt(), kStart)) << "no point: no flight";
    }
    HitOnce();
    HitOnce();
    HitOnce();
    EXPECT_EQ(dragon->Health, 0);
    Seconds(4.1f);
    EXPECT_TRUE(hero->GameWon) << "the win comes without an exit point too";
  }
}

TEST_F(TheDragonTest, AnEmptyOrUnknownAttackListEndsTheChainAfterTheFirstBreath) {
  for (const char* names : {R"("FunctionNames": [])", R"("FunctionNames": ["Sleep"])"}) {
    SCOPED_TRACE(names);
    LoadDragon(names);
    dragon->StartTheDragon();
    Seconds(6.1f);
    EXPECT_FALSE(dragon->IsSequenceRunning("DoFire"));
    Seconds(6);
    EXPECT_FALSE(Fire().IsEmitting());
  }
}

TEST_F(TheDragonTest, AHitBoxWithoutItsDragonStillKillsAndCountsNothing) {
  LoadDragon(R"("Health": 9)", R"(, "Dragon/HitBoxTail": {"components": [{"class": "TheDragon", "mainDragon": null}]})");
  TheDragon& tail = HitBox("HitBoxTail");
  HookIn(tail);
  EXPECT_TRUE(tail.Again);
  EXPECT_EQ(dragon->Health, 9);
  tail.OnTriggerEnter(*hero->GetComponent<Area>());
  EXPECT_TRUE(hero->KillOnce);
  // A hit box neither flies nor aims nor starts a fight.
  tail.StartTheDragon();
  tail.doCycle();
  Seconds(2);
  EXPECT_TRUE(SamePosition(DragonAt(), kStart));
}

}  // namespace
}  // namespace grapnel::testing
