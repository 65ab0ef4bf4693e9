// The chapter 4 dragon sequence in the shipped DragonSequence template beside the real hero, hook
// and level manager: the trigger, the win on entry, the walk and the camera swings, the order of
// the lines and speakers with and without friend 2, the dragons' departure, the win screen, and
// what missing scene data does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bosses/c4_lvl4.h"
#include "platform/store.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// --- Fixture -------------------------------------------------------------------------------------

/// One-letter lines, so that each is typed in one step and every change of the labels shows in
/// the transcript: the hero's a to k (a..e normal, f..j friend 2's, k friend 2's extra), the
/// enemy's V to Z.
constexpr const char* kLines = R"("Playertalks": ["a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"],
                                  "EnemyTalks": ["V", "W", "X", "Y", "Z"])";
/// Where the template is placed: its trigger box covers x 4 to 6, y -6 to 6.
constexpr Vec3 kSequenceAt{5, 0, 0};
constexpr float kTolerance = 0.12f;

/// What the player sees at one moment: the two speech labels and the camera spot aimed at.
struct Shot {
  std::string hero, enemy, camera;
  float at = 0;
  bool operator==(const Shot& o) const { return hero == o.hero && enemy == o.enemy && camera == o.camera; }
};
std::ostream& operator<<(std::ostream& out, const Shot& s) {
  return out << "{\"" << s.hero << "\", \"" << s.enemy << "\", " << s.camera << " @" << s.at << "}";
}

class C4Lvl4Test : public ObjectSceneTest {
 protected:
  /// Places the template at kSequenceAt with `fields` (JSON members) on its C4Lvl4, beside a win
  /// screen and an in-level overlay that the level manager gets.
  void LoadSequence(const std::string& fields = kLines, bool with_camera = true) {
    LoadWith(R"({"template": "DragonSequence", "name": "Sequence", "position": [5, 0],
                 "components": [{"class": "C4Lvl4")" + (fields.empty() ? "" : ", " + fields) + R"(}]},
               {"name": "WinScreen", "active": false}, {"name": "MainFace"},
               {"id": "doomed", "name": "Doomed"}, {"name": "Camera Rig", "position": [0, 0, -10]})");
    seq = &Get<C4Lvl4>("Sequence");
    manager->WinScreen = &Obj("WinScreen");
    manager->MainFace = &Obj("MainFace");
    manager->pullButton->SetActive(true);
    manager->ChapterName = "TestChapter";
    manager->NumberLevel = 4;
    manager->WhichLevelTimer = "TestLevelTime";
    manager->ChapterTotalTime = "TestTotal";
    manager->GoTimer = true;
    hero->AbilltyButton->object().SetActive(true);
    if (with_camera) seq->Cam = &Obj("Camera Rig");
  }

  void PickFriend(int id) { hero->ChangePlayer(id); }

  /// The hero walks into the trigger box: frames until the physics step has seen him there.
  void Enter() {
    hero->transform().SetPosition(kSequenceAt);
    for (int i = 0; i < 5 && !seq->OnceEnter; ++i) Frames(1);
  }

  /// The labels and the camera target, in the words of the transcript.
  Shot Now() const {
    Shot s;
    if (seq->PlayerDil) s.hero = seq->PlayerDil->text;
    if (seq->EnemyDil) s.enemy = seq->EnemyDil->text;
    const SceneObject* target = seq->CurrentPoint.get();
    s.camera = !target ? "none" : target == seq->CameraStandingPointPlayer.get() ? "Player"
               : target == seq->CameraStandingPointEnemy.get()                   ? "Enemy"
               : target == seq->dragonPoint.get()                                 ? "Dragons"
                                                                                  : target->name;
    return s;
  }

  /// Enters the trigger and runs until the win screen shows (or `limit` seconds), writing down
  /// every change of what the player sees with its time since the entry.
  std::vector<Shot> Play(float limit = 120) {
    Enter();
    std::vector<Shot> transcript{Now()};
    float t = 0;
    while (t < limit && !manager->WinScreen->active_self()) {
      Frames(1);
      t += kFrame;
      Shot s = Now();
      s.at = t;
      if (!(s == transcript.back())) transcript.push_back(s);
    }
    win_at = t;
    return transcript;
  }

  /// The first shot of the transcript that looks like `s`; fails the test when there is none.
  static Shot First(const std::vector<Shot>& transcript, const Shot& s) {
    for (const Shot& shot : transcript)
      if (shot == s) return shot;
    ADD_FAILURE() << "never seen: " << s;
    return s;
  }

  C4Lvl4* seq = nullptr;
  float win_at = 0;
};

std::vector<Shot> Words(const std::vector<Shot>& transcript) {
  std::vector<Shot> out = transcript;
  for (Shot& s : out) s.at = 0;
  return out;
}

// --- The trigger and the win on entry --------------------------------------------------------------

TEST_F(C4Lvl4Test, LevelStartAimsTheCameraAtTheEnemyButMovesNothing) {
  LoadSequence();
  const Vec3 hero_at = hero->transform().position();
  const Vec3 camera_at = seq->Cam->transform.position();
  Seconds(1);
  EXPECT_EQ(seq->ply.get(), hero);
  EXPECT_EQ(seq->CurrentPoint.get(), seq->CameraStandingPointEnemy.get());
  EXPECT_FALSE(seq->OnceEnter);
  EXPECT_EQ(hero->transform().position(), hero_at);
  EXPECT_EQ(seq->Cam->transform.position(), camera_at);
}

TEST_F(C4Lvl4Test, OnlyTheHerosFirstEntryStartsItAndTheTriggerBoxGoes) {
  LoadSequence();
  Area& hook_area = *hook->GetComponent<Area>();
  seq->OnTriggerEnter(hook_area);  // not tagged "Player"
  EXPECT_FALSE(seq->OnceEnter);

  Enter();
  EXPECT_TRUE(seq->OnceEnter);
  EXPECT_TRUE(seq->IsSequenceRunning("StartIt"));
  for (const auto& c : seq->object().components())
    EXPECT_FALSE(IsA<Area>(*c) && c->IsActiveAndEnabled()) << "the trigger box is gone";

  Seconds(3.2f);
  const Shot first_line = Now();
  ASSERT_EQ(first_line.enemy, "V");
  // A second entry (the hero leaves and comes back, or the hook call comes again) changes nothing.
  seq->OnTriggerEnter(*hero->GetComponent<Area>());
  MoveHero({0, 0, 0}, 2);
  MoveHero(kSequenceAt, 2);
  EXPECT_EQ(Now().enemy, "V") << "the conversation did not restart";
}

TEST_F(C4Lvl4Test, EntryWinsAtOnceAndTakesTheControlsAndButtonsAway) {
  LoadSequence(std::string(kLines) + R"(, "DestroyThese": ["#doomed", null])");
  hero->HookOn = true;
  hero->OnceGo = true;
  Seconds(2);
  const float run_time = manager->Timerr;
  Enter();

  Store& store = engine().store();
  EXPECT_TRUE(hero->GameWon);
  EXPECT_EQ(store.GetInt("TestChapter"), 5) << "the next level is unlocked";
  EXPECT_NEAR(store.GetFloat("TestLevelTime"), run_time, 0.05f) << "the level time is stored";
  EXPECT_FALSE(manager->GoTimer);
  EXPECT_TRUE(manager->StopFollowing);
  EXPECT_FALSE(Obj("MainFace").active_self());
  EXPECT_FALSE(manager->pullButton->active_self());
  EXPECT_FALSE(hero->AbilltyButton->object().active_self());
  EXPECT_FALSE(hero->HookOn) << "the hook is ended";
  EXPECT_FALSE(hook->active_self());
  EXPECT_EQ(CountLive("Doomed"), 0);
  EXPECT_FALSE(manager->WinScreen->active_self()) << "the win screen waits for the conversation";

  // Taps and the pull key do nothing while the sequence runs.
  Frames(1);
  Tap({-3, 2, 0});
  PullCommand();
  EXPECT_FALSE(hero->HookGo);
  EXPECT_FALSE(hook->active_self());
}

// --- The walk, the camera and the dragons ------------------------------------------------------------

TEST_F(C4Lvl4Test, HeroWalksToHisSpotAndTheCameraSwingsToWhoeverSpeaks) {
  LoadSequence(std::string(kLines) + R"(, "CamSpeed": 6)");
  const Vec3 spot = seq->PlayerStandingPoint->transform.position();
  const Vec3 camera_start = seq->Cam->transform.position();
  Enter();
  const Vec3 entered_at = hero->transform().position();

  Seconds(0.5f);
  EXPECT_NEAR((entered_at - hero->transform().position()).Length(), 4 * 0.5f, kTolerance) << "4 units a second";
  EXPECT_NEAR((camera_start - seq->Cam->transform.position()).Length(), 6 * 0.5f, kTolerance) << "CamSpeed";

  Seconds(6);
  EXPECT_TRUE(SamePosition(hero->transform().position(), spot)) << "he stands on his spot";
  EXPECT_TRUE(SamePosition(seq->Cam->transform.position(), seq->CameraStandingPointEnemy->transform.position()));

  // The enemy's first line ends 3 + 4 s after the entry, and the camera heads for the hero.
  Seconds(1.2f);
  EXPECT_EQ(Now().camera, "Player");
  Seconds(2);
  EXPECT_TRUE(SamePosition(seq->Cam->transform.position(), seq->CameraStandingPointPlayer->transform.position()));
}

TEST_F(C4Lvl4Test, TheDragonsTakeWingAtEntryAndFlyOffAtTheEnd) {
  LoadSequence(std::string(kLines) + R"(, "CamSpeed": 6)");
  Animator& dragons = *seq->DragonAnima;
  const Vec3 perch = seq->TheDragons->transform.position();
  EXPECT_FALSE(dragons.GetBool("Flying"));
  std::vector<Shot> transcript = Play();
  EXPECT_TRUE(dragons.GetBool("Flying"));
  // The dragon step: 4 s after the hero's last line the camera turns to the dragons at double
  // speed, 4 s later they go, and the win screen comes 2.5 s after that.
  const Shot last_line = First(transcript, {"e", "", "Player"});
  const Shot look = First(transcript, {"e", "", "Dragons"});
  EXPECT_NEAR(look.at - last_line.at, 4, kTolerance);
  EXPECT_FLOAT_EQ(seq->CamSpeed, 12);
  EXPECT_TRUE(seq->GoNowDragon);
  EXPECT_NEAR(win_at - look.at, 4 + 2.5f, kTolerance);
  const Vec3 flown = seq->TheDragons->transform.position();
  EXPECT_NEAR((perch - flown).Length(), 3 * 2.5f, 0.1f) << "3 units a second for 2.5 s";
  EXPECT_EQ(flown.z, 0);

  // Done: the dragons fly on, the hero's last line stays.
  Seconds(1);
  EXPECT_NEAR((flown - seq->TheDragons->transform.position()).Length(), 3, 0.1f);
  EXPECT_EQ(Now().hero, "e");
}

// --- The conversation --------------------------------------------------------------------------------

TEST_F(C4Lvl4Test, TheConversationKeepsItsOrderOfLinesSpeakersAndCameraSpots) {
  const std::vector<Shot> normal = {
      {"", "", "Enemy"}, {"", "V", "Enemy"}, {"", "", "Player"}, {"a", "", "Player"}, {"", "", "Enemy"},
      {"", "W", "Enemy"}, {"", "", "Player"}, {"b", "", "Player"}, {"b ", "", "Player"}, {"b c", "", "Player"},
      {"", "", "Enemy"}, {"", "X", "Enemy"}, {"", "", "Player"}, {"d", "", "Player"}, {"", "", "Enemy"},
      {"", "Y", "Enemy"}, {"", "YZ", "Enemy"}, {"", "", "Player"}, {"e", "", "Player"}, {"e", "", "Dragons"}};
  // Friend 2: the lines 5 to 9 replace 0 to 4, and an extra turn with line 10 splits the enemy's
  // last two lines.
  const std::vector<Shot> friend_two = {
      {"", "", "Enemy"}, {"", "V", "Enemy"}, {"", "", "Player"}, {"f", "", "Player"}, {"", "", "Enemy"},
      {"", "W", "Enemy"}, {"", "", "Player"}, {"g", "", "Player"}, {"g ", "", "Player"}, {"g h", "", "Player"},
      {"", "", "Enemy"}, {"", "X", "Enemy"}, {"", "", "Player"}, {"i", "", "Player"}, {"", "", "Enemy"},
      {"", "Y", "Enemy"}, {"", "", "Player"}, {"k", "", "Player"}, {"", "", "Enemy"}, {"", "Z", "Enemy"},
      {"", "", "Player"}, {"j", "", "Player"}, {"j", "", "Dragons"}};
  struct Case {
    int friend_id;
    const std::vector<Shot>& expected;
    bool other_player;
  };
  for (const Case& c : {Case{0, normal, false}, Case{2, friend_two, true}, Case{6, normal, false}}) {
    SCOPED_TRACE("friend " + std::to_string(c.friend_id));
    LoadSequence();
    PickFriend(c.friend_id);
    std::vector<Shot> transcript = Play();
    EXPECT_EQ(Words(transcript), c.expected);
    EXPECT_EQ(seq->OtherPlayer, c.other_player);
    EXPECT_TRUE(manager->WinScreen->active_self());
  }
}

TEST_F(C4Lvl4Test, WaitsBetweenTheTurns) {
  LoadSequence();
  std::vector<Shot> t = Play();
  // With dragons the enemy starts 2 + 1 s after the entry; each line stays 4 s, then 1 s of swing.
  EXPECT_NEAR(First(t, {"", "V", "Enemy"}).at, 3, kTolerance);
  EXPECT_NEAR(First(t, {"", "", "Player"}).at - First(t, {"", "V", "Enemy"}).at, 4, kTolerance);
  EXPECT_NEAR(First(t, {"a", "", "Player"}).at - First(t, {"", "", "Player"}).at, 1, kTolerance);
  // The split line: 1 s between its halves.
  EXPECT_NEAR(First(t, {"b c", "", "Player"}).at - First(t, {"b ", "", "Player"}).at, 1, kTolerance);
  // The enemy's last line runs on 1 s after the one before it.
  EXPECT_NEAR(First(t, {"", "YZ", "Enemy"}).at - First(t, {"", "Y", "Enemy"}).at, 1, kTolerance);
}

TEST_F(C4Lvl4Test, WithoutDragonsTheFirstWaitIsLongerAndTheWinScreenFollowsTheLastLine) {
  LoadSequence(std::string(kLines) + R"(, "DragonAnima": null)");
  const Vec3 perch = seq->TheDragons->transform.position();
  std::vector<Shot> t = Play();
  EXPECT_NEAR(First(t, {"", "V", "Enemy"}).at, 4, kTolerance);
  EXPECT_EQ(t.back().camera, "Player") << "no turn to the dragons";
  EXPECT_NEAR(win_at - First(t, {"e", "", "Player"}).at, 2.5f, kTolerance);
  EXPECT_FALSE(seq->GoNowDragon);
  EXPECT_EQ(seq->TheDragons->transform.position(), perch);
}

TEST_F(C4Lvl4Test, TypingRunsOnWhileThePauseHoldsEveryOtherWait) {
  LoadSequence(R"("Playertalks": ["a", "b", "c", "d", "e"],
                  "EnemyTalks": ["Who climbs to the roost?", "W", "X", "Y", "Z"])");
  Enter();
  Seconds(3.1f);
  ASSERT_FALSE(Now().enemy.empty());
  engine().time.set_scale(0);
  Seconds(6);
  EXPECT_EQ(Now().enemy, "Who climbs to the roost?") << "typed in unscaled time";
  EXPECT_EQ(Now().camera, "Enemy") << "the 4 s hold waits for the game";
  engine().time.set_scale(1);
  Seconds(4.2f);
  EXPECT_EQ(Now().camera, "Player");
}

// --- Missing scene data ------------------------------------------------------------------------------

TEST_F(C4Lvl4Test, MissingDataLeavesTheConversationItsTimingAndEndsOnTheWinScreen) {
  struct Case {
    const char* name;
    std::string fields;
    int friend_id;
  };
  const Case cases[] = {
      {"no speech labels", std::string(kLines) + R"(, "PlayerDil": null, "EnemyDil": null)", 0},
      {"no standing point", std::string(kLines) + R"(, "PlayerStandingPoint": null)", 0},
      {"no camera", kLines, 0},
      {"no camera spots", std::string(kLines) +
           R"(, "CameraStandingPointPlayer": null, "CameraStandingPointEnemy": null, "dragonPoint": null)", 0},
      {"no lines at all", "", 0},
      {"five hero lines, friend 2", R"("Playertalks": ["a", "b", "c", "d", "e"], "EnemyTalks": ["V"])", 2},
      {"dragons without a body or a goal",
       std::string(kLines) + R"(, "TheDragons": null, "DragonGoingPoint": null)", 0},
      {"no typing sound", std::string(kLines) + R"(, "dialSound": null)", 0},
  };
  float expected_win = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadSequence(c.fields, std::string(c.name) != "no camera");
    PickFriend(c.friend_id);
    const Vec3 entered = kSequenceAt;
    Play();
    EXPECT_TRUE(manager->WinScreen->active_self());
    EXPECT_FALSE(seq->OtherPlayer) << "friend 2's lines need all eleven";
    if (expected_win == 0) expected_win = win_at;
    // Only the typing of the one-letter lines (0.04 s each, in whole frames) may differ.
    EXPECT_NEAR(win_at, expected_win, 0.75f) << "the same timing";
    if (!seq->PlayerStandingPoint) EXPECT_TRUE(SamePosition(hero->transform().position(), entered));
  }
}

}  // namespace
}  // namespace grapnel::testing
