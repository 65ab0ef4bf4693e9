// Hook-grapple movement: throw, flight, sticking, the chain paying out and reeling in, the pull,
// facing, the input gates, angry taps and the gate-win shrink.
#include "tests/player/hero_fixture.h"

#include "platform/store.h"

namespace grapnel::testing {
namespace {

// Centred at x 3.5 and 1 wide, so the face that a hook thrown along +x meets is at x = 3. It spans
// y -5 to 5.
constexpr const char* kWallAtX3 =
    R"({"name": "Wall", "position": [3.5, 0], "components": [{"class": "BoxArea", "size": [1, 10]}]})";

class Movement : public HeroTest {};

TEST_F(Movement, ThrowSendsTheHookFromTheHeroTowardTheTap) {
  Load();
  Tap(Vec3(0, 4, 0));
  EXPECT_TRUE(hero->HookGo);
  EXPECT_FALSE(hero->HookOn);
  EXPECT_TRUE(hook->active_self());
  EXPECT_NEAR(hero->HookPoint.y, 4.0f, 1e-3f);
  EXPECT_EQ(hero->HookPoint.z, 0.0f);
  EXPECT_EQ(hero->clickCount, 1);
  // Its down axis points at the tap: it has climbed straight up, one frame of flight per frame.
  const Vec3 p = hook->transform.position();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  // The hook has made two flight steps by the time Tap returns: at speed 10 and 60 frames a second
  // that is 2 * 10 / 60, about 0.33 units.
  EXPECT_NEAR(p.y, 2 * hero->HookSpeed * kFrame, 1e-4f);
}

TEST_F(Movement, HookSticksToAWallAndIsStillAQuarterSecondLater) {
  Load({.extra_objects = kWallAtX3});
  Tap(Vec3(5, 0, 0));
  Seconds(0.5f);
  EXPECT_TRUE(hero->HookOn);
  EXPECT_TRUE(hero->OnceGo);
  EXPECT_FALSE(hero->HookGo);
  const float x = hook->transform.position().x;
  // The hook's centre stops a little short of the wall's face at x = 3. The tolerance leaves room
  // for the hook's own size and for the length of one flight step.
  EXPECT_NEAR(x, 2.8f, 0.25f);
  Frames(5);
  EXPECT_EQ(hook->transform.position().x, x);  // stuck, no more flight
  // The flight of about 2.8 units at speed 10 takes some 0.28 s, so by now the hook has hung still
  // for roughly 0.6 s, well past the quarter second.
  Seconds(0.3f);
  EXPECT_TRUE(hero->HookStoppedNow);
}

// One chain set-up and the length at which it is used up. The first link needs length 1 and each
// further link adds doubler, so stop_length = 1 + (links - 1) * doubler: 20 links at 0.5 give 1 +
// 19 * 0.5 = 10.5. A new row must keep to this formula.
struct RunOutCase {
  int links;
  float doubler;
  float stop_length;  // the chain length past which the last link shows
};

class ChainRunOut : public HeroTest, public ::testing::WithParamInterface<RunOutCase> {};

TEST_P(ChainRunOut, HookStopsWhenEveryLinkIsShown) {
  const RunOutCase c = GetParam();
  Load({.links = c.links, .doubler = c.doubler});
  Tap(Vec3(8, 0, 0));
  int frames = 0;
  // The cap turns a hook that flies on for ever into a failed assertion instead of a hang. The
  // longest row needs a little over 60 frames.
  while (!hero->HookOn && frames < 600) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(hero->HookOn);
  EXPECT_TRUE(hero->OnceGo);
  EXPECT_FALSE(hero->HookGo);
  EXPECT_EQ(ActiveLinks(), c.links);
  // ChainLimit is a zero-based index, so with every link shown it stands at links - 1.
  EXPECT_EQ(hero->ChainLimit, c.links - 1);
  EXPECT_GT(hero->dis, c.stop_length);
  // The length is tested once a frame, so the hook may overshoot by up to one flight step. The
  // extra 1e-3 absorbs float rounding.
  EXPECT_LT(hero->dis, c.stop_length + hero->HookSpeed * kFrame + 1e-3f);
  // Stuck where it ran out.
  const Vec3 p = hook->transform.position();
  Frames(10);
  EXPECT_EQ(hook->transform.position().x, p.x);
}

INSTANTIATE_TEST_SUITE_P(Links, ChainRunOut,
                         ::testing::Values(RunOutCase{1, 0.5f, 1.0f}, RunOutCase{5, 0.5f, 3.0f},
                                           RunOutCase{20, 0.5f, 10.5f}, RunOutCase{4, 1.0f, 4.0f}));

TEST_F(Movement, PullReelsTheChainInAndEndsOnArrival) {
  // With hero_areas off nothing touches the hook on the way, so the pull runs right to its centre.
  // That is what allows the exact comparison with target.x at the end.
  Load({.links = 8, .hero_areas = false});
  Tap(Vec3(8, 0, 0));
  Seconds(1.0f);
  ASSERT_TRUE(hero->HookOn);
  const Vec3 target = hook->transform.position();
  const int shown = ActiveLinks();
  PullCommand();
  EXPECT_TRUE(hero->PlayerGo);
  EXPECT_FALSE(hero->OnceGo);
  // Pulled at 0.85 x the hook speed.
  const float x0 = hero->transform().position().x;
  Frames(6);
  // Six frames at 8.5 units a second make 0.85 units, counted from x0, which is read after the
  // pull has begun.
  EXPECT_NEAR(hero->transform().position().x - x0, 6 * 10.0f * 0.85f * kFrame, 1e-3f);
  Seconds(0.3f);
  EXPECT_LT(ActiveLinks(), shown);  // links are hidden as the chain shortens
  // Eight links put the index at 7 when all are out, so anything lower means the reeling has
  // begun.
  EXPECT_LT(hero->ChainLimit, 7);
  // Together with the waits above this makes 0.9 s of pull, enough for 7.65 units.
  Seconds(0.5f);
  EXPECT_FALSE(hero->PlayerGo);
  EXPECT_FALSE(hero->HookOn);
  EXPECT_FALSE(hook->active_self());
  EXPECT_EQ(hero->transform().position().x, target.x);
  EXPECT_EQ(hero->transform().position().z, 0.0f);
}

TEST_F(Movement, APullEndsWhenTheHeroTouchesHisHook) {
  // Here hero_areas keeps its default, unlike in the previous test, so contact ends the pull
  // before the centres meet.
  Load({.links = 8});
  Tap(Vec3(8, 0, 0));
  Seconds(1.0f);
  const Vec3 target = hook->transform.position();
  PullCommand();
  Seconds(1.0f);
  EXPECT_FALSE(hero->PlayerGo);
  EXPECT_FALSE(hero->HookOn);
  EXPECT_FALSE(hook->active_self());
  // Stopped as his contact area met the hook's, short of its centre.
  EXPECT_LT(hero->transform().position().x, target.x);
  EXPECT_GT(hero->transform().position().x, target.x - 0.8f);
}

TEST_F(Movement, ThrowingAgainMidFlightRestartsFromTheHeroWithAnEmptyChain) {
  Load({.links = 8});
  Tap(Vec3(8, 0, 0));
  Seconds(0.3f);
  ASSERT_GT(ActiveLinks(), 0);
  // The press is fed in by hand because Tap returns after two flight steps, and the checks below
  // need the state right after the first.
  Point(Vec3(-8, 0, 0));
  engine().input.BeginFrame();
  engine().input.PressPrimary();
  engine().Frame(kFrame);
  // This frame: links hidden, chain back at length 1, hook one flight step from the hero.
  EXPECT_EQ(ActiveLinks(), 0);
  EXPECT_EQ(hero->ChainLimit, 0);
  EXPECT_FLOAT_EQ(hero->ChainLimitFloat, 1.0f);
  // One step to the left of the hero at x = 0. A hook that flew on from its old place would still
  // be several units to the right.
  EXPECT_NEAR(hook->transform.position().x, -hero->HookSpeed * kFrame, 1e-4f);
  EXPECT_TRUE(hero->HookGo);
}

TEST_F(Movement, HoldingThePullButtonStartsThePullWhenTheHookAttaches) {
  Load({.extra_objects = R"({"name": "Wall", "position": [2.5, 0], "components": [{"class": "BoxArea", "size": [1, 10]}]})"});
  Tap(Vec3(5, 0, 0));
  // This has to follow the throw: a pull that is already held blocks taps, as the PullNowHook case
  // of ThrowGates shows.
  hero->CallThePull(nullptr);
  int frames = 0;
  while (!hero->HookOn && frames < 100) {
    Frames(1);
    ++frames;
  }
  // The loop leaves on the first frame that shows HookOn, so a pull that started even one frame
  // later would fail here.
  EXPECT_TRUE(hero->PlayerGo);  // in the same frame
}

struct StickCase {
  const char* name;
  const char* body;  // a body in the hook's path at x = 3
  bool sticks;
};

class Sticking : public HeroTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(Sticking, TheHookSticksToAnythingButTheHeroAndAnInsertedPortal) {
  Load({.links = 20, .hero_areas = false, .extra_objects = GetParam().body});
  Tap(Vec3(8, 0, 0));
  Seconds(0.4f);  // past x = 3, well before the chain runs out
  EXPECT_EQ(hero->HookOn, GetParam().sticks);
  EXPECT_EQ(hero->HookGo, !GetParam().sticks);
  if (GetParam().sticks) {
    // The body is 1 wide, so its near face is at x = 2.5 and a stuck hook has not reached its
    // centre.
    EXPECT_LT(hook->transform.position().x, 3.0f);
  }
}

// The trigger shows that a body need not be solid to hold the hook. The two exceptions are told
// apart differently: the decoy by its Player tag, the portal by its object name, as it has no tag.
INSTANTIATE_TEST_SUITE_P(
    Bodies, Sticking,
    ::testing::Values(
        StickCase{"UntaggedTrigger", R"({"name": "Bat", "position": [3, 0], "components": [{"class": "BoxArea", "size": [1, 1], "isTrigger": true}]})", true},
        StickCase{"TaggedPlayer", R"({"name": "Decoy", "tag": "Player", "position": [3, 0], "components": [{"class": "BoxArea", "size": [1, 1]}]})", false},
        StickCase{"InsertedPortal", R"({"name": "GatePortalInserted", "position": [3, 0], "components": [{"class": "BoxArea", "size": [1, 1]}]})", false}),
    [](const ::testing::TestParamInfo<StickCase>& info) { return std::string(info.param.name); });

TEST_F(Movement, GoPlayerPullsWithoutTheAnimationAndDespiteAPuzzle) {
  Load({.links = 20, .hero_areas = false, .extra_objects = kWallAtX3});
  hero->GoPlayer();  // nothing to pull toward yet
  EXPECT_FALSE(hero->PlayerGo);
  Tap(Vec3(8, 0, 0));
  Seconds(0.5f);
  ASSERT_TRUE(hero->HookOn);
  // Stop is set after the hook has attached, since it would also have blocked the throw.
  hero->Stop = true;
  hero->GoPlayer();
  EXPECT_TRUE(hero->PlayerGo);
  EXPECT_FALSE(hero->OnceGo);
  hero->GoPlayer();  // a second command only repeats the start
  EXPECT_TRUE(hero->PlayerGo);
}

// One way to close the input. The function gets the manager as well as the hero because the pause
// flag lives on the manager.
struct GateCase {
  const char* name;
  void (*close)(Player&, Manager*);
};

class ThrowGates : public HeroTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(ThrowGates, TapDoesNotThrowNorCount) {
  Load();
  GetParam().close(*hero, manager);
  Tap(Vec3(3, 0, 0));
  EXPECT_FALSE(hero->HookGo);
  EXPECT_FALSE(hook->active_self());
  // A refused tap must not count, or tapping at a closed gate would build up to the angry line.
  EXPECT_EQ(hero->clickCount, 0);
}

// WaitforStart works the other way round from the rest: input is closed while it is false, whereas
// the other gates close when set.
INSTANTIATE_TEST_SUITE_P(
    Gates, ThrowGates,
    ::testing::Values(GateCase{"WaitforStart", [](Player& p, Manager*) { p.WaitforStart = false; }},
                      GateCase{"Stop", [](Player& p, Manager*) { p.Stop = true; }},
                      GateCase{"PullNowHook", [](Player& p, Manager*) { p.CallThePull(nullptr); }},
                      GateCase{"OtherButton", [](Player& p, Manager*) { p.ClickAB(true); }},
                      GateCase{"Paused", [](Player&, Manager* m) { m->Paused = true; }}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(Movement, APuzzleHoldsPullsButAHookInFlightKeepsFlying) {
  Load({.links = 20});
  Tap(Vec3(8, 0, 0));
  hero->Stop = true;
  const float x = hook->transform.position().x;
  Frames(10);
  EXPECT_GT(hook->transform.position().x, x);
  EXPECT_GT(ActiveLinks(), 0);
}

TEST_F(Movement, AfterADoorPassageTapsWaitForThePullButtonRelease) {
  Load();
  hero->StopPlayer();
  EXPECT_FALSE(manager->pullButton->active_self());
  hero->ReturnPlayerFromStop();
  EXPECT_TRUE(manager->pullButton->active_self());
  // Coming back from the stop leaves the pull marked as held, so the next tap is refused until
  // CallThePull2 reports the release.
  EXPECT_TRUE(hero->PullNowHook);
  Tap(Vec3(3, 0, 0));
  EXPECT_FALSE(hero->HookGo);
  hero->CallThePull2(nullptr);
  Tap(Vec3(3, 0, 0));
  EXPECT_TRUE(hero->HookGo);
}

TEST_F(Movement, NothingMovesAtTimeScaleZero) {
  Load();
  Tap(Vec3(5, 0, 0));
  // Time stops after the throw, with the hook in flight. At normal speed the 30 frames below would
  // carry it 5 units.
  engine().time.set_scale(0);
  const Vec3 p = hook->transform.position();
  Frames(30);
  EXPECT_EQ(hook->transform.position().x, p.x);
}

struct FacingCase {
  float pointer_x;
  float facing;
};

class Facing : public HeroTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Facing, FollowsThePointerStrictly) {
  Load({.input_open = false});  // facing runs without input too
  Point(Vec3(GetParam().pointer_x, 0, 0));
  Frames(1);
  EXPECT_EQ(hero->SpriteHolder->transform.local_scale().x, GetParam().facing);
}

// The row with the pointer exactly above the hero settles the tie: he faces right when it is
// strictly to his right, otherwise left.
INSTANTIATE_TEST_SUITE_P(Pointer, Facing, ::testing::Values(FacingCase{2, 1}, FacingCase{-2, -1}, FacingCase{0, -1}));

TEST_F(Movement, FiveQuickTapsSayTheAngryLineOnceFourDoNot) {
  Load();
  for (int i = 0; i < 4; ++i) Tap(Vec3(3, 0, 0));
  Frames(1);
  EXPECT_FALSE(hero->IsSequenceRunning("Dial3"));
  Seconds(1.3f);
  EXPECT_EQ(hero->clickCount, 0);  // the first reset clears the count

  // These five start from the cleared count. Without that reset the first tap here would already
  // be the fifth.
  for (int i = 0; i < 5; ++i) Tap(Vec3(3, 0, 0));
  Frames(1);
  EXPECT_TRUE(hero->IsSequenceRunning("Dial3"));
  EXPECT_EQ(hero->clickCount, 0);
  EXPECT_EQ(hero->dil->text.substr(0, 1), "a");  // "angry0" is being typed
}

TEST_F(Movement, GateWinShrinkTakesAboutTwoAndAQuarterSecondsFacingRight) {
  Load();
  Point(Vec3(3, 0, 0));
  Frames(1);
  // The shrink works from downx and downy, so they are set to match the right-facing sprite's
  // scale of 1.
  hero->downx = hero->downy = 1;
  hero->GateWinning = true;
  Seconds(2.2f);
  EXPECT_TRUE(hero->SpriteHolder->active_self());
  // The scale falls by 1 / 2.5 a second, leaving 0.12 after 2.2 s. The sprite is hidden within the
  // next 0.1 s, before the scale would reach zero.
  EXPECT_NEAR(hero->SpriteHolder->transform.local_scale().x, 1 - 2.2f / 2.5f, 1e-3f);
  Seconds(0.1f);
  EXPECT_FALSE(hero->SpriteHolder->active_self());
}

TEST_F(Movement, GateWinFacingLeftHidesAtOnce) {
  Load();
  Point(Vec3(-3, 0, 0));
  Frames(1);
  hero->downx = -1;
  hero->downy = 1;
  hero->GateWinning = true;
  Frames(1);
  EXPECT_FALSE(hero->SpriteHolder->active_self());
  // The scale is still the full -1: facing left, the sprite goes without any visible shrinking.
  EXPECT_EQ(hero->SpriteHolder->transform.local_scale().x, -1.0f);
}

TEST_F(Movement, TouchingTheAttachedHookEndsIt) {
  // The wall's near face is at x = 0.65, fewer than four flight steps from the hero, so six frames
  // cover both the sticking and the touch.
  Load({.extra_objects = R"({"name": "Wall", "position": [0.9, 0], "components": [{"class": "BoxArea", "size": [0.5, 4]}]})"});
  Tap(Vec3(5, 0, 0));
  Frames(6);
  // Stuck right beside the hero: his trigger area touches it, which ends the hook.
  EXPECT_FALSE(hero->HookOn);
  EXPECT_FALSE(hook->active_self());
}

TEST_F(Movement, HookRidesAPlatformAndTheNextThrowDetachesIt) {
  Load({.extra_objects = R"({"id": "plat", "name": "Platformer", "position": [3, 0], "components": [{"class": "BoxArea", "size": [1, 1]}]})"});
  Tap(Vec3(5, 0, 0));
  Seconds(0.4f);
  ASSERT_TRUE(hero->HookOn);
  // Riding works through parenting: as a child of the platform the hook moves with it, so the next
  // throw has to clear the parent.
  EXPECT_EQ(hook->transform.parent(), Find("Platformer"));
  Tap(Vec3(-5, 0, 0));
  EXPECT_EQ(hook->transform.parent(), nullptr);
}

TEST_F(Movement, AHookStuckElsewhereDoesNotRideAPlatformThatPassesIt) {
  Load({.extra_objects = R"({"name": "Wall", "position": [3, 0], "components": [{"class": "BoxArea", "size": [0.5, 4]}]},
      {"name": "Platformer", "position": [3, 6], "components": [{"class": "Body", "type": "kinematic"},
        {"class": "BoxArea", "size": [1.5, 1]}]})"});
  Tap(Vec3(5, 0, 0));
  Seconds(0.4f);
  ASSERT_TRUE(hero->HookOn);
  const Vec3 stuck = hook->transform.position();
  // The platform sweeps down through the stuck hook and away again.
  SceneObject* platform = Find("Platformer");
  // At y = 0 the platform covers x 2.25 to 3.75 and so overlaps the hook stuck at the wall's face,
  // x = 2.75. Two frames at each stop let physics see the contact.
  for (float y : {3.0f, 0.0f, -3.0f, -6.0f}) {
    platform->transform.SetPosition(Vec3(3, y, 0));
    Frames(2);
  }
  EXPECT_NE(hook->transform.parent(), platform);
  EXPECT_NEAR(hook->transform.position().x, stuck.x, 1e-4f);
  EXPECT_NEAR(hook->transform.position().y, stuck.y, 1e-4f);
}

TEST_F(Movement, AHookThrownStraightAtAPickupPassesItAndThePullCollectsIt) {
  Load({.extra_objects = R"({"template": "Food", "name": "C1Food1", "position": [1.5, 0]})"});
  // The tap gives the throw its direction, not its end: the hook flies on past the tapped point
  // until the chain runs out.
  Tap(Vec3(1.5f, 0, 0));
  Seconds(0.5f);
  ASSERT_TRUE(hero->HookOn);
  EXPECT_GT(hook->transform.position().x, 2.0f);
  PullCommand();
  Seconds(1);
  // The pull carries the hero over x = 1.5, and the pickup is stored under its object's name.
  EXPECT_EQ(engine().store().GetInt("C1Food1"), 1);
}

}  // namespace
}  // namespace grapnel::testing
