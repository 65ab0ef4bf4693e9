// Hits, death and respawn: one life per hit, the protection after a respawn, the last life, the
// death screen's tear, and the items the hero carries.
#include "tests/player/hero_fixture.h"

namespace grapnel::testing {
namespace {

// These tests call KillPlayer directly instead of placing a hazard, so the moment of the hit is
// exact and the waits count from it.
class Hits : public HeroTest {};

TEST_F(Hits, TwoHazardsInOneFrameCostOneLife) {
  Load();
  // Read before the hits, because the fixture does not set a number of lives.
  const int lives = manager->Lives;
  hero->KillPlayer();
  // The first call has already set KillOnce and hidden the hero; this one must change nothing, or
  // the count below would be two lower.
  hero->KillPlayer();
  EXPECT_TRUE(hero->KillOnce);
  EXPECT_FALSE(hero->object().active_self());
  Seconds(2.1f);
  EXPECT_EQ(manager->Lives, lives - 1);
}

TEST_F(Hits, RespawnProtectsForTwoSecondsThenOpensInput) {
  // Input starts closed, so WaitforStart being true at the end shows that the respawn opened it.
  Load({.input_open = false});
  // Away from the checkpoint at the origin, so that the return can be seen.
  hero->transform().SetPosition(Vec3(4, 2, 0));
  hero->BatFrozen = true;
  hero->KillPlayer();
  EXPECT_FALSE(hero->BatFrozen);
  Seconds(3.1f);
  ASSERT_TRUE(hero->object().active_self());
  EXPECT_EQ(hero->transform().position().x, 0.0f);  // back at the checkpoint
  EXPECT_FALSE(hero->Damagable);
  EXPECT_TRUE(hero->KillOnce);
  EXPECT_FLOAT_EQ(hero->Image->color.a, 0.35f);
  // Read after the first hit has been paid for, so the comparison at the end covers only the hit
  // made under protection.
  const int lives = manager->Lives;
  hero->KillPlayer();  // ignored while protected, even from callers that skip the Damagable test
  EXPECT_TRUE(hero->object().active_self());
  // Brings the time to 5.1 s after the hit, by which both flags, the input and the full opacity
  // are back.
  Seconds(2.0f);
  EXPECT_TRUE(hero->Damagable);
  EXPECT_FALSE(hero->KillOnce);
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_FLOAT_EQ(hero->Image->color.a, 1.0f);
  EXPECT_EQ(manager->Lives, lives);
}

TEST_F(Hits, TheLastLifeLeavesTheHeroHidden) {
  Load();
  manager->Lives = 1;
  hero->KillPlayer();
  // Longer than the 3.1 s after which an ordinary death has the hero back, so being hidden here
  // means he is not returning.
  Seconds(4.0f);
  EXPECT_EQ(manager->Lives, 0);
  EXPECT_TRUE(manager->Dead);
  EXPECT_FALSE(hero->object().active_self());
  EXPECT_TRUE(hero->KillOnce);
}

TEST_F(Hits, ImmoralIgnoresHits) {
  Load();
  hero->Immoral = true;
  hero->KillPlayer();
  EXPECT_TRUE(hero->object().active_self());
  // The hit is refused before it is booked; a KillOnce left set would block later hits.
  EXPECT_FALSE(hero->KillOnce);
}

TEST_F(Hits, DeathEndsTheHookAndClearsTheSpeech) {
  Load();
  Tap(Vec3(5, 0, 0));
  hero->dil->text = "hello";
  hero->dil2->text = "bye";
  hero->KillPlayer();
  EXPECT_FALSE(hook->active_self());
  // So HookGo alone does not tell that the hook is visible; the object's own state does.
  EXPECT_TRUE(hero->HookGo);  // a flying hook keeps its flag
  EXPECT_TRUE(hero->dil->text.empty());
  EXPECT_TRUE(hero->dil2->text.empty());
}

struct TearCase {
  int friend_id;
  Vec2 place;
};

// HeroTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Tear : public HeroTest, public ::testing::WithParamInterface<TearCase> {};

TEST_P(Tear, SitsOnTheFriendsPicture) {
  Load();
  hero->ChangePlayer(GetParam().friend_id);
  // No frame runs between the hit and the checks, so the tear and the picture must be in place
  // when the call returns.
  hero->KillPlayer();
  EXPECT_EQ(hero->Tear->GetComponent<UiRect>()->anchored_position, GetParam().place);
  EXPECT_EQ(hero->Tear->transform().local_position(), Vec3(GetParam().place));
  EXPECT_EQ(hero->DeathAnimalImage->picture, "friend_" + std::to_string(GetParam().friend_id));
}

// One case per friend id; friends 5 and 6 share a place.
INSTANTIATE_TEST_SUITE_P(Friends, Tear,
                         ::testing::Values(TearCase{0, {22, 8}}, TearCase{1, {80, -50}}, TearCase{2, {65, -20}},
                                           TearCase{3, {40, -9}}, TearCase{4, {50, -20}}, TearCase{5, {17, -4}},
                                           TearCase{6, {17, -4}}));

// Both items lie on the same spot, so the hero touches them together. Key has no tag while Gem is
// tagged "Pickable". The text starts without a comma because HeroScene adds it.
constexpr const char* kTwoKeys =
    R"({"name": "Key", "position": [2, 0], "components": [{"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true}]},
       {"name": "Gem", "tag": "Pickable", "position": [2, 0], "components": [{"class": "BoxArea", "size": [0.4, 0.4], "isTrigger": true}]})";

TEST_F(Hits, CarriesOneItemAndKeepsItThroughADeath) {
  Load({.extra_objects = kTwoKeys});
  hero->transform().SetPosition(Vec3(2, 0, 0));
  // Contacts are found while frames run, so moving the hero there is not enough.
  Frames(3);
  SceneObject* key = Find("Key");
  SceneObject* gem = Find("Gem");
  EXPECT_TRUE(hero->pickOnce);
  const bool key_carried = key->transform.parent() == hero->KeyPoint.get();
  const bool gem_carried = gem->transform.parent() == hero->KeyPoint.get();
  // Exactly one of the two is true; which one is left open, since the order of the contacts is not
  // part of the rule.
  EXPECT_NE(key_carried, gem_carried);  // only the first one
  SceneObject* carried = key_carried ? key : gem;
  EXPECT_EQ(carried->transform.local_position(), Vec3(0, 0, 0));

  // The carried item is part of the hero: a throw does not stick to it.
  scene().Destroy(key_carried ? gem : key);
  // The item left behind was destroyed first: it lay on the hero, where the hook could have met
  // it.
  Tap(Vec3(-5, 0, 0));
  Frames(5);
  EXPECT_TRUE(hero->HookGo);

  hero->KillPlayer();
  // Past the respawn, which has happened by 3.1 s.
  Seconds(3.5f);
  EXPECT_EQ(carried->transform.parent(), hero->KeyPoint.get());
  EXPECT_TRUE(hero->pickOnce);
}

TEST_F(Hits, ADeathOnAMovingPlatformRespawnsAtTheCheckpointAndStaysThere) {
  Load({.extra_objects = R"({"name": "Platformer", "position": [3, 0], "components": [
      {"class": "Body", "type": "kinematic"}, {"class": "BoxArea", "size": [1, 1]}]})"});
  SceneObject* platform = Find("Platformer");
  hero->transform().SetPosition(Vec3(3, 0, 0));
  Frames(2);
  ASSERT_EQ(hero->transform().parent(), platform);  // riding it
  hero->KillPlayer();
  Seconds(3.1f);
  ASSERT_TRUE(hero->object().active_self());
  // Moves the platform by 3 after the respawn. A hero still attached to it would end at x = 3
  // instead of 0.
  platform->transform.SetPosition(Vec3(6, 0, 0));
  Frames(2);
  EXPECT_EQ(hero->transform().parent(), nullptr);
  EXPECT_EQ(hero->transform().position(), Vec3(0, 0, 0));  // the checkpoint, not dragged along
}

TEST_F(Hits, TheScareResumesTheMusicAndRemovesScareThenScare2) {
  Load({.extra_objects = R"({"name": "Music", "components": [{"class": "AudioSource", "clip": "music_menu", "loop": true}]},
      {"name": "Scare"}, {"name": "Scare2"})"});
  manager->Music = Find("Music")->GetComponent<AudioSource>();
  manager->Scare = Find("Scare");
  manager->Scare2 = Find("Scare2");
  manager->Music->Play();
  // Paused on purpose, so that music playing afterwards can only come from CallScare.
  manager->Music->Pause();
  hero->CallScare();
  EXPECT_TRUE(manager->Music->IsPlaying());
  // The removal is looked for after a frame has run. With Scare gone, the second call goes on to
  // Scare2.
  Frames(1);
  EXPECT_EQ(Find("Scare"), nullptr);
  ASSERT_NE(Find("Scare2"), nullptr);
  hero->CallScare();
  Frames(1);
  EXPECT_EQ(Find("Scare2"), nullptr);
}

TEST_F(Hits, ImmoralPicksUpNothing) {
  Load({.extra_objects = kTwoKeys});
  hero->Immoral = true;
  hero->transform().SetPosition(Vec3(2, 0, 0));
  // The same place and wait as in the carrying test, so the items are within reach and Immoral
  // makes the difference.
  Frames(3);
  EXPECT_FALSE(hero->pickOnce);
  EXPECT_EQ(Find("Key")->transform.parent(), nullptr);
}

}  // namespace
}  // namespace grapnel::testing
