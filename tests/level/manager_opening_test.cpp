// The opening sequence: info screen at 1.25 s with its countdown, the play control and the keys,
// the intro camera animation for `Timer` seconds, the hand-over to the opening dialogue and its skip.
#include <gtest/gtest.h>

#include "bosses/chapter2_boss.h"
#include "bosses/register_bosses.h"
#include "level/manager.h"
#include "level_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_text.h"

namespace grapnel::testing {
namespace {

// Steps a loaded level through its opening and checks what is visible and which manager flags are
// set at each stage. The stages build on each other: the info screen must close before the intro
// runs, and the intro must end, shown by following() and DialougeSkip, before the dialogue can be
// skipped into play. Tests advance by whole frames, so checks sit a few frames either side of a
// deadline. The helpers read through the manager and scene, so Load must come first.
class OpeningTest : public LevelTest {
 protected:
  std::string PlayLabel() { return manager->waitText->text; }
  Animator* Intro() { return Obj("CameraFollow/Main Camera")->GetComponent<Animator>(); }
};

TEST_F(OpeningTest, InfoScreenAppearsAfterOneAndAQuarterSeconds) {
  Load();
  Seconds(1.2f);
  EXPECT_FALSE(Active("Canvas/InfoScreen"));
  // 1.2 s is 72 frames and this adds 6, so the two checks straddle the 75 frames that make up 1.25
  // s.
  Seconds(0.1f);
  EXPECT_TRUE(Active("Canvas/InfoScreen"));
  EXPECT_FALSE(Active("Canvas/RealInfoImage"));
}

TEST_F(OpeningTest, RealInfoImageComesFirstWhenEnabled) {
  Load(R"(, "EnableRealInfo": true, "TimerInfo": false)");
  Seconds(1.3f);
  EXPECT_TRUE(Active("Canvas/RealInfoImage"));
  EXPECT_FALSE(Active("Canvas/InfoScreen"));
  Click("Canvas/RealInfoImage");
  EXPECT_FALSE(Active("Canvas/RealInfoImage"));
  EXPECT_TRUE(Active("Canvas/InfoScreen"));
}

TEST_F(OpeningTest, CountdownLabelCountsDownAndHoldsThePlayControl) {
  Load();
  struct Step {
    float at;
    const char* label;
  };
  // Whole seconds shown rounded: 5 s minus the time run.
  const Step steps[] = {{1.3f, "Play 4"}, {2.0f, "Play 3"}, {4.0f, "Play 1"}, {5.1f, "Play"}};
  float now = 0;
  // Each refused click below runs one extra frame that `now` does not count. The labels tolerate
  // this drift: at 2.0 s about 2.98 s remain, which still rounds to 3.
  for (const Step& s : steps) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(PlayLabel(), s.label) << "at " << s.at;
    if (now < 5) {
      Click("Canvas/InfoScreen/Panel/Play");  // refused while counting
      EXPECT_TRUE(Active("Canvas/InfoScreen"));
      EXPECT_FALSE(manager->screen_closed());
    }
  }
  EXPECT_FALSE(manager->TimerInfo);
  EXPECT_EQ(manager->info_countdown(), 0);
}

TEST_F(OpeningTest, PlayStartsTheIntroAndItsEndStartsTheDialogue) {
  Load(R"(, "Timer": 2)");
  PassInfoScreen();
  EXPECT_FALSE(Active("Canvas/InfoScreen"));
  EXPECT_TRUE(Active("Canvas/SkipButton"));
  EXPECT_TRUE(manager->screen_closed());
  EXPECT_TRUE(Intro()->enabled);
  // The animator is already enabled by the click, but its state is read only after it has had a
  // frame to run.
  Frames(1);
  EXPECT_EQ(Intro()->current_state(), "Intro");
  EXPECT_TRUE(Active("Canvas/StartScreen"));

  Seconds(1.9f);
  EXPECT_FALSE(manager->following());
  Seconds(0.1f);  // Timer seconds after the play control
  EXPECT_TRUE(manager->following());
  EXPECT_FALSE(Intro()->enabled);
  EXPECT_TRUE(manager->DialougeSkip);
  EXPECT_FALSE(Active("Canvas/StartScreen"));
  EXPECT_EQ(manager->zoom_band(), 2);
  EXPECT_FLOAT_EQ(manager->Zoomer->orthographic_size, 5.5f);

  // The skip control ends the dialogue and puts the level into play.
  Click("Canvas/SkipButton");
  EXPECT_FALSE(manager->DialougeSkip);
  EXPECT_FALSE(Active("Canvas/SkipButton"));
  EXPECT_TRUE(Active("Canvas/HUD/Pull"));
}

TEST_F(OpeningTest, KeysAdvanceTheOpeningOnlyOnceAFriendIsChosen) {
  // A 10 s intro cannot run out within this test, so only the key press can end it.
  Load(R"(, "TimerInfo": false, "Timer": 10)");
  Seconds(1.3f);
  Tap("space");
  EXPECT_FALSE(manager->screen_closed());  // no friend chosen yet

  manager->charcterSelected = true;
  Tap("space");  // closes the info screen
  EXPECT_TRUE(manager->screen_closed());
  EXPECT_FALSE(Active("Canvas/InfoScreen"));
  EXPECT_FALSE(manager->following());

  Tap("return");  // ends the intro at once
  EXPECT_TRUE(manager->following());
  EXPECT_TRUE(manager->DialougeSkip);
  // The scheduled end must be cancelled, or it would fire again later in the level.
  EXPECT_FALSE(manager->IsInvoking("EndAnimation"));

  Tap("space");  // ends the dialogue
  EXPECT_FALSE(manager->DialougeSkip);
  EXPECT_FALSE(Active("Canvas/SkipButton"));
  EXPECT_TRUE(Active("Canvas/HUD/Pull"));
}

TEST_F(OpeningTest, YClosesTheInfoScreenButNotDuringTheCountdown) {
  Load();
  // With a friend chosen, the countdown is the only thing left that can refuse the key.
  manager->charcterSelected = true;
  Seconds(1.3f);
  Tap("y");
  EXPECT_FALSE(manager->screen_closed());
  // 1.3 s, two frames of the tap and 4 s make about 5.33 s, just past the 5 s countdown.
  Seconds(4);
  Tap("y");
  EXPECT_TRUE(manager->screen_closed());
}

TEST_F(OpeningTest, EndDialougeBeforeTheIntroEndsDoesNothing) {
  Load(R"(, "TimerInfo": false)");
  Seconds(1.3f);
  manager->CloseScreen();
  manager->EndDialouge();
  EXPECT_TRUE(Active("Canvas/SkipButton"));
  EXPECT_FALSE(Active("Canvas/HUD/Pull"));
}

TEST_F(OpeningTest, ChapterTwoBossWidensTheIntroEndAndCyclesAtTheSkip) {
  // The fixture registers only built-in and level classes, so the boss class must be registered
  // before Load names it in the scene.
  RegisterBossClasses(ClassRegistry::Global());
  Load(R"(, "TimerInfo": false, "Timer": 1)",
       R"(, {"name": "Boss2", "components": [{"class": "Chapter2Boss"}]})");
  Seconds(1.3f);
  manager->CloseScreen();
  Seconds(1.05f);
  EXPECT_FLOAT_EQ(manager->Zoomer->orthographic_size, 7.5f);
  EXPECT_EQ(manager->zoom_band(), 4);
  Chapter2Boss* boss = engine->scene().Find("Boss2")->GetComponent<Chapter2Boss>();
  EXPECT_FALSE(boss->IsSequenceRunning("Cycle"));
  // No frame runs between this call and the check, so the cycle has to start inside the call
  // itself.
  manager->EndDialouge();
  EXPECT_TRUE(boss->IsSequenceRunning("Cycle"));
}

TEST_F(OpeningTest, NoZoomerKeepsTheBossZoomAtTheIntroEnd) {
  Load(R"(, "TimerInfo": false, "Timer": 1)");
  Seconds(1.3f);
  manager->NoZoomer = true;
  // Set by hand because this scene has no boss; without NoZoomer the intro would end at 5.5.
  manager->Zoomer->orthographic_size = 7.5f;
  manager->CloseScreen();
  Seconds(1.05f);
  EXPECT_FLOAT_EQ(manager->Zoomer->orthographic_size, 7.5f);
}

}  // namespace
}  // namespace grapnel::testing
