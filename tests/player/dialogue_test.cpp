// Dialogues: the opening line types in real time and opens play after a hold in game time; its
// skip; the angry line's restart; the puzzle line and its skip.
#include "tests/player/hero_fixture.h"

namespace grapnel::testing {
namespace {

class Dialogue : public HeroTest {
 protected:
  // Starts with input closed, so a true WaitforStart later shows that a line ended or was skipped.
  // Tests that need open play from the beginning set the flag themselves.
  void SetUp() override { Load({.input_open = false}); }
};

TEST_F(Dialogue, OpeningLineTypesThroughAPauseAndHoldsInGameTime) {
  hero->Talk = "Hi there";  // 8 characters at 0.05 s
  hero->CallDial();
  // The first character is there as soon as the call returns, before any frame has run.
  EXPECT_EQ(hero->dil->text, "H");
  engine().time.set_scale(0);
  // The seven remaining characters need about 0.35 s, which passes in real time although game time
  // stands still.
  Seconds(0.5f);
  EXPECT_EQ(hero->dil->text, "Hi there");
  Seconds(5.0f);  // the hold does not run out while paused
  EXPECT_FALSE(hero->WaitforStart);
  EXPECT_EQ(hero->dil->text, "Hi there");
  engine().time.set_scale(1);
  // Game time was stopped during the whole hold so far, so its full length still has to pass from
  // here.
  Seconds(2.6f);
  EXPECT_TRUE(hero->dil->text.empty());
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_FALSE(manager->DialougeSkip);
  EXPECT_FALSE(manager->SkipButton->active_self());
  EXPECT_TRUE(manager->pullButton->active_self());
  EXPECT_TRUE(hero->AbilltyButton->object().active_self());
}

// In UTF-8 é takes two bytes and € three. Typing byte by byte would show half a character at these
// points.
TEST_F(Dialogue, TypesOneCharacterPerWaitAndWholeMultibyteCharacters) {
  hero->Talk = "aé€b";
  hero->CallDial();
  Frames(4);  // past 0.05 s
  EXPECT_EQ(hero->dil->text, "aé");
  Frames(3);
  EXPECT_EQ(hero->dil->text, "aé€");
}

TEST_F(Dialogue, AnEmptyLineOnlyHolds) {
  hero->Talk = "";
  hero->CallDial();
  // Together with the step below this puts the length of the hold between 2.4 and 2.6 seconds.
  Seconds(2.4f);
  EXPECT_FALSE(hero->WaitforStart);
  Seconds(0.2f);
  EXPECT_TRUE(hero->WaitforStart);
}

TEST_F(Dialogue, SkippingTheOpeningLineClearsItAtOnceAndOpensPlay) {
  hero->Talk = "A long opening line";
  // Nineteen characters need about 0.9 s, so the skip at 0.3 s lands in the middle of typing.
  hero->CallDial();
  Seconds(0.3f);
  hero->CallEndDialougeViaButton();
  EXPECT_TRUE(hero->dil->text.empty());
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_TRUE(manager->pullButton->active_self());
  Seconds(1.0f);
  EXPECT_TRUE(hero->dil->text.empty());  // nothing more is typed
}

TEST_F(Dialogue, FiveTapsDuringTheAngryLineRestartIt) {
  hero->WaitforStart = true;
  hero->Talk3 = "Stop that!";
  for (int i = 0; i < 5; ++i) Tap(Vec3(3, 0, 0));
  Seconds(0.2f);
  EXPECT_EQ(hero->dil->text.substr(0, 3), "Sto");
  for (int i = 0; i < 5; ++i) Tap(Vec3(3, 0, 0));
  Frames(1);
  // A lone first letter proves that the old text was cleared and typing began again, rather than a
  // second line being typed onto the first.
  EXPECT_EQ(hero->dil->text, "S");
  Seconds(3.5f);
  EXPECT_TRUE(hero->dil->text.empty());
}

TEST_F(Dialogue, PuzzleLineClosesInputAndHoldsAFlyingHook) {
  hero->WaitforStart = true;
  manager->GoTimer = true;
  hero->ChangePlayer(2);
  // Sends the hook off before the line starts, so there is a flight to hold.
  Tap(Vec3(5, 0, 0));
  hero->PuzzleCallDia();
  EXPECT_EQ(hero->Talk4, "puzzle2");
  EXPECT_FALSE(hero->WaitforStart);
  EXPECT_FALSE(manager->GoTimer);
  EXPECT_TRUE(manager->DialougeSkip);
  EXPECT_TRUE(manager->PuzzleSkipButton->active_self());
  EXPECT_FALSE(manager->pullButton->active_self());
  const float x = hook->transform.position().x;
  // Long enough to type all seven characters, with the line then still holding.
  Seconds(1.0f);
  EXPECT_EQ(hook->transform.position().x, x);  // the flight waits for input to open
  EXPECT_EQ(hero->dil->text, "puzzle2");
  Seconds(2.5f);
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_FALSE(manager->DialougeSkip);
  EXPECT_FALSE(manager->PuzzleSkipButton->active_self());
  EXPECT_TRUE(manager->pullButton->active_self());
  Frames(1);
  // The flight was only paused: it goes on from where it stood, without another tap.
  EXPECT_GT(hook->transform.position().x, x);
}

TEST_F(Dialogue, SkippingThePuzzleLine) {
  hero->PuzzleCallDia();
  Seconds(0.1f);
  hero->SkipPuzzleDialouge();
  EXPECT_TRUE(hero->dil->text.empty());
  EXPECT_TRUE(hero->WaitforStart);
  EXPECT_TRUE(manager->GoTimer);
  EXPECT_FALSE(manager->DialougeSkip);
  EXPECT_FALSE(manager->PuzzleSkipButton->active_self());
  EXPECT_FALSE(manager->SkipButton->active_self());
  // The line's sequence must be stopped as well, or it would still run to its own end after play
  // has opened.
  EXPECT_FALSE(hero->IsSequenceRunning("PuzzleFinishedDialouge"));
}

TEST_F(Dialogue, ADeathEndsTheLineBeingTyped) {
  hero->Talk = "Interrupted line";
  // Sixteen characters need about 0.75 s, so the death at 0.2 s interrupts the typing.
  hero->CallDial();
  Seconds(0.2f);
  hero->KillPlayer();
  EXPECT_FALSE(hero->IsSequenceRunning("Dial"));
  EXPECT_TRUE(hero->dil->text.empty());
}

}  // namespace
}  // namespace grapnel::testing
