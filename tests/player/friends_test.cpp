// Friends and abilities: each friend's values, each ability and its end, the use counter, the
// refill panel, the selection pages and the special friends' unlock.
#include "tests/player/hero_fixture.h"

#include "platform/store.h"

namespace grapnel::testing {
namespace {

// One friend's expected values, in the order the initializers below use. Here uses is the number
// of ability uses the friend starts with, and hit_area is the size of PlayerHitBox.
struct FriendRow {
  int id;
  float hook_speed;
  int lives;
  float fan_push;
  int uses;
  Vec2 hit_area;
};

// Plain TEST_F cases further down share this fixture. They must not call GetParam, which is only
// valid inside a TEST_P.
class FriendTable : public HeroTest, public ::testing::WithParamInterface<FriendRow> {};

TEST_P(FriendTable, ChoosingAFriendAppliesItsRow) {
  const FriendRow row = GetParam();
  Load();
  hero->ChangePlayer(row.id);
  hero->SetAnimal();
  EXPECT_EQ(hero->OurAnimal, row.id);
  EXPECT_FLOAT_EQ(hero->HookSpeed, row.hook_speed);
  // The base speed has to match as well, because the end of friend 4's ability restores it.
  EXPECT_FLOAT_EQ(hero->orgHookSpeed, row.hook_speed);
  EXPECT_EQ(manager->Lives, row.lives);
  EXPECT_EQ(manager->OrginalLives, row.lives);
  EXPECT_EQ(manager->LiveDisplay->text, std::to_string(row.lives));
  EXPECT_TRUE(manager->charcterSelected);
  EXPECT_FLOAT_EQ(hero->FanPushPower, row.fan_push);
  EXPECT_EQ(hero->haveAbillty, row.uses);
  EXPECT_EQ(hero->HaveAbTxt->text, std::to_string(row.uses));
  EXPECT_EQ(hero->PlayerHitBox->size, row.hit_area);
  EXPECT_EQ(hero->Image->picture, "friend_" + std::to_string(row.id));
  const std::string n = std::to_string(row.id);
  EXPECT_EQ(hero->Talk, "start" + n);
  EXPECT_EQ(hero->Talk2, "end" + n);
  EXPECT_EQ(hero->Talk3, "angry" + n);
  // Exactly one of the seven button images may be active, the one whose index is the friend's id.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(hero->ButtonImages[i]->active_self(), i == row.id) << i;
}

// Other tests rely on these rows. Friend 4, for example, has hook speed 12 and 2 uses, which
// explains the 24 expected during its ability and the two rounds needed to use it up.
INSTANTIATE_TEST_SUITE_P(Friends, FriendTable,
                         ::testing::Values(FriendRow{0, 10, 5, 5, 5, {0.85f, 0.85f}}, FriendRow{1, 10.5f, 4, 6, 4, {0.85f, 0.75f}},
                                           FriendRow{2, 11, 3, 7, 3, {0.85f, 0.75f}}, FriendRow{3, 11.5f, 3, 8, 2, {0.6f, 0.75f}},
                                           FriendRow{4, 12, 2, 9, 2, {0.75f, 0.75f}}, FriendRow{5, 11, 5, 4, 4, {0.85f, 0.9f}},
                                           FriendRow{6, 11, 4, 3, 3, {0.85f, 1.0f}}));

// The current friend is 2 and the freed one is 4, so "end4" can only come from AnimalToSave.
TEST_F(FriendTable, TheWinLineFollowsTheFreedFriendWhenAsked) {
  Load();
  hero->EndTalkOnPlayer = false;
  hero->AnimalToSave = 4;
  hero->ChangePlayer(2);
  EXPECT_EQ(hero->Talk2, "end4");
}

/// What each ability changes while it runs, checked during it and after its end.
struct AbilityCase {
  int id;
  float seconds;
  // A plain function pointer, so the lambdas in the table cannot capture anything and read all
  // they need from the arguments. It must return true during the ability and false after it.
  bool (*running)(Player&, Scene&);
};

// Shared by friends 0 and 5, whose abilities differ in this table only by their length.
bool CircleOn(Player& p, Scene&) { return p.circleTrigger->object().active_self(); }

class Abilities : public HeroTest, public ::testing::WithParamInterface<AbilityCase> {};

TEST_P(Abilities, RunForTheirLengthThenUndoThemselves) {
  const AbilityCase c = GetParam();
  Load();
  hero->ChangePlayer(c.id);
  hero->SetAnimal();
  const int uses = hero->haveAbillty;
  hero->UseAbillty();
  EXPECT_TRUE(hero->DoingIt);
  EXPECT_EQ(hero->haveAbillty, uses - 1);
  EXPECT_EQ(hero->HaveAbTxt->text, std::to_string(uses - 1));
  EXPECT_FLOAT_EQ(hero->AbilltyButton->color.a, 0.5f);
  // Gives the effect one frame to show before it is checked.
  Frames(1);
  EXPECT_TRUE(c.running(*hero, scene()));
  hero->UseAbillty();  // a press while it runs does nothing
  EXPECT_EQ(hero->haveAbillty, uses - 1);
  // Samples shortly before the expected end, and the next step samples shortly after it. For
  // friend 1 with 5.5 s that is at about 5.4 s and 5.6 s, so an ability that is clearly too short
  // or too long fails.
  Seconds(c.seconds - 0.1f);
  EXPECT_TRUE(hero->DoingIt);
  EXPECT_TRUE(c.running(*hero, scene()));
  Seconds(0.2f);
  EXPECT_FALSE(hero->DoingIt);
  EXPECT_FALSE(c.running(*hero, scene()));
  EXPECT_FLOAT_EQ(hero->AbilltyButton->color.a, 1.0f);
  EXPECT_EQ(hero->AbilltyButton->color.r, 0.1648485f);
}

// Each predicate looks at what its ability changes: friend 1 shrinks, friend 2 becomes Immoral
// with its image off, friend 3 gets the HookKiller and a default-coloured hook, and friend 4
// doubles its hook speed from 12 to 24. Friend 6 only has DoingIt to look at, as its arrows are
// checked separately.
INSTANTIATE_TEST_SUITE_P(
    Friends, Abilities,
    ::testing::Values(
        AbilityCase{0, 2.0f, CircleOn},
        AbilityCase{1, 5.5f, [](Player& p, Scene&) { return p.transform().local_scale().x < 0.34f; }},
        AbilityCase{2, 4.5f, [](Player& p, Scene&) { return p.Immoral && !p.FriendImage->enabled; }},
        AbilityCase{3, 4.0f, [](Player& p, Scene&) { return p.HookKiller->active_self() && p.hookSprite->color == Color{}; }},
        AbilityCase{4, 4.0f, [](Player& p, Scene&) { return p.HookSpeed == 24.0f; }},
        AbilityCase{5, 2.1f, CircleOn},
        AbilityCase{6, 1.0f, [](Player& p, Scene&) { return p.DoingIt; }}));

TEST_F(Abilities, FriendOneReturnsToItsSizeAndFriendThreeToItsHookColour) {
  Load();
  hero->ChangePlayer(3);
  hero->SetAnimal();
  hero->UseAbillty();
  // Runs past the 4 s ability, because a press while one is still running is ignored and friend
  // 1's ability below would never start.
  Seconds(4.2f);
  EXPECT_EQ(hero->hookSprite->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  hero->ChangePlayer(1);
  hero->SetAnimal();
  hero->UseAbillty();
  Seconds(5.7f);
  // Compared exactly, so the scale has to be set back to 1 and not merely come close to it.
  EXPECT_EQ(hero->transform().local_scale().x, 1.0f);
  EXPECT_EQ(hero->transform().local_scale().y, 1.0f);
}

TEST_F(Abilities, FriendSixShootsOneArrowPerPoint) {
  Load();
  hero->ChangePlayer(6);
  hero->SetAnimal();
  // No frame runs between the two counts, so the arrows have to exist as soon as UseAbillty
  // returns.
  const auto before = scene().objects().size();
  hero->UseAbillty();
  EXPECT_EQ(scene().objects().size(), before + hero->PointsOfArrows.size());
  // The last object in the list is expected at point 0, so that point is served last.
  SceneObject* arrow = scene().objects().back().get();
  EXPECT_EQ(arrow->transform.position(), hero->PointsOfArrows[0]->transform.position());
  EXPECT_NEAR(arrow->transform.rotation(), 30.0f, 1e-3f);
}

TEST_F(Abilities, FriendFourEndRestoresTheBaseSpeed) {
  Load();
  hero->ChangePlayer(4);
  hero->SetAnimal();
  hero->UseAbillty();
  // Undoing the doubling by halving would give 25 here. The expected 12 shows that the end puts
  // the base speed back, whatever the current value is.
  hero->HookSpeed = 50;  // changed in between
  Seconds(4.2f);
  EXPECT_FLOAT_EQ(hero->HookSpeed, 12.0f);
}

TEST_F(Abilities, AKillWithTheKillingHookGivesALifeThreeSecondsLater) {
  Load();
  hero->ChangePlayer(3);
  hero->SetAnimal();
  hero->UseAbillty();
  Seconds(3.9f);
  // The ability ends about 0.1 s later, so the pending life has to outlast it. The steps below
  // check it at 2.9 s and at 3.1 s after the kill.
  hero->touchedEnemyAbillty4();  // the last moment of the ability
  const int lives = manager->Lives;
  Seconds(2.9f);
  EXPECT_EQ(manager->Lives, lives);
  Seconds(0.2f);
  EXPECT_EQ(manager->Lives, lives + 1);
}

TEST_F(Abilities, NoAbilityWhileDeadOrProtected) {
  Load();
  hero->KillOnce = true;
  hero->UseAbillty();
  EXPECT_FALSE(hero->DoingIt);
  // Friend 0's full count: a refused press must not cost a use.
  EXPECT_EQ(hero->haveAbillty, 5);
}

TEST_F(Abilities, NoUsesLeftOffersOneFreeRefill) {
  Load();
  hero->ChangePlayer(4);
  hero->SetAnimal();
  // Friend 4 has two uses of 4 s each, and 4.2 s lets one finish before the next press.
  for (int i = 0; i < 2; ++i) {
    hero->UseAbillty();
    Seconds(4.2f);
  }
  EXPECT_EQ(hero->haveAbillty, 0);
  EXPECT_FLOAT_EQ(hero->AbilltyButton->color.a, 0.5f);  // the last use leaves it dimmed

  // A press with no uses left opens the panel and stops game time, which stays stopped until the
  // reward is taken.
  hero->UseAbillty();
  EXPECT_TRUE(manager->MoreAbility->active_self());
  EXPECT_TRUE(manager->FreeButton->active_self());
  EXPECT_TRUE(manager->FreeTxt->active_self());
  EXPECT_FALSE(manager->FreeReviveButton->active_self());
  EXPECT_FALSE(manager->FreeReviveTxt->active_self());
  EXPECT_EQ(engine().time.scale(), 0.0f);

  manager->FreeRewardAbility();
  // Back to the count friend 4 starts with.
  EXPECT_EQ(hero->haveAbillty, 2);
  EXPECT_EQ(hero->HaveAbTxt->text, "2");
  EXPECT_EQ(engine().time.scale(), 1.0f);
  EXPECT_FALSE(manager->MoreAbility->active_self());
  EXPECT_FLOAT_EQ(hero->AbilltyButton->color.a, 0.5f);  // until the next ability ends

  // Uses up both refilled uses, so that the last press again finds none left.
  hero->UseAbillty();
  Seconds(4.2f);
  hero->UseAbillty();
  Seconds(4.2f);
  hero->UseAbillty();  // the refill was used: nothing opens
  EXPECT_FALSE(manager->MoreAbility->active_self());
  EXPECT_EQ(engine().time.scale(), 1.0f);
}

TEST_F(Abilities, RefillKeepsAHigherCount) {
  Load();
  // Above the 5 uses of friend 0. A refill that simply assigned the friend's count would take uses
  // away.
  hero->haveAbillty = 9;
  hero->ReceiveAbilityFree();
  EXPECT_EQ(hero->haveAbillty, 9);
}

// The first five entries of AnimalUi are the regular page and entries 5 and 6 the special one.
// SetAnimalPanel takes 5 or 0 to choose between them.
TEST_F(FriendTable, PagesSwitchBetweenRegularAndSpecial) {
  Load();
  hero->SetAnimalPanel(5);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(hero->AnimalUi[i]->active_self());
  EXPECT_TRUE(hero->AnimalUi[5]->active_self());
  // Switched on by hand, so that the check after returning to the regular page proves it gets
  // hidden.
  hero->AnimalUi[6]->SetActive(true);
  hero->SetAnimalPanel(0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(hero->AnimalUi[i]->active_self());
  EXPECT_FALSE(hero->AnimalUi[5]->active_self());
  EXPECT_FALSE(hero->AnimalUi[6]->active_self());
  hero->SetAnimalPanel(3);  // other pages do nothing
  EXPECT_TRUE(hero->AnimalUi[0]->active_self());
}

TEST_F(FriendTable, AnUnlockedSpecialFriendShowsItsButton) {
  RegisterAllClasses();
  // The key is read at level start, so write it through a first load's store.
  Load();
  engine().store().SetInt("Unlock6", 1);
  std::string error;
  // Loads into the same engine, so the key just written is still in its store when the new level
  // starts.
  ASSERT_TRUE(engine().loader().LoadSceneText("Again", HeroScene({}), "again", &error)) << error;
  // The second load creates a new hero, so the pointer kept from the first one has to be replaced
  // before it is used.
  hero = Player::ply.get();
  EXPECT_TRUE(hero->MoreAnimalsButton->active_self());
  // NewAnimals follows the order of the unlock keys: index 0 belongs to Unlock5 and index 1 to
  // Unlock6. One unlocked friend is enough to show MoreAnimalsButton.
  EXPECT_FALSE(hero->NewAnimals[0]->active_self());
  EXPECT_TRUE(hero->NewAnimals[1]->active_self());
}

}  // namespace
}  // namespace grapnel::testing
