// The exit gate, its plate, closer and lever, and the portal, with the real hero walking in.
#include <gtest/gtest.h>

#include "game/store_keys.h"
#include "objects/level_gate.h"
#include "platform/render/sprite_renderer.h"
#include "platform/store.h"
#include "tests/objects/object_scene.h"

namespace grapnel::testing {
namespace {

// Must equal the ExitGate position in the scene text below, since the entry tests aim at it and
// the centring check compares against it.
constexpr Vec3 kGatePos{10, 0, 0};
// The scene text places no plate or lever: both come with the ExitGate template, here 3 units left
// and right of the gate, so moving the gate means shifting these too.
constexpr Vec3 kPlatePos{7, -0.85f, 0};
constexpr Vec3 kLeverPos{13, 1.5f, 0};
// Clear of the trigger areas in the scene text; going there ends a contact, which makes the next
// move in a fresh entry.
constexpr Vec3 kAway{0, 6, 0};

/// The ExitGate template at (10, 0), a closer above the hero's start, and a portal to the left.
const char* kGateObjects = R"(
  {"id": "exit", "template": "ExitGate", "name": "ExitGate", "position": [10, 0]},
  {"name": "Closer", "position": [4, -4], "components": [
     {"class": "BoxArea", "size": [1, 1], "isTrigger": true},
     {"class": "LevelGate", "PlayerTriggerExit": true, "GateImage": "#exit/Gate",
      "ClosedGate": "exit_gate_closed", "MainGate": "#exit/Gate"}]},
  {"id": "both", "name": "PlateExit", "position": [-6, -4], "components": [
     {"class": "BoxArea", "size": [1, 1], "isTrigger": true},
     {"class": "LevelGate", "PlayerTrigger": true, "GateTrigger": true, "MainGate": "#both"}]},
  {"name": "Portal", "position": [-10, 0], "components": [
     {"class": "BoxArea", "size": [1, 2], "isTrigger": true},
     {"class": "LevelGate", "PortalGate": true, "ThisSprite": "chain_link"}]},
  {"name": "LinkA", "position": [-20, 0], "components": [
     {"class": "Body", "type": "kinematic"}, {"class": "BoxArea", "size": [0.2, 0.3], "isTrigger": true},
     {"class": "SpriteRenderer", "picture": "chain_link"}]},
  {"name": "Stone", "position": [-20, 3], "components": [
     {"class": "Body", "type": "kinematic"}, {"class": "BoxArea", "size": [0.2, 0.3], "isTrigger": true},
     {"class": "SpriteRenderer", "picture": "key"}]},
  {"name": "HookDisable", "position": [-20, 6], "components": [
     {"class": "Body", "type": "kinematic"}, {"class": "BoxArea", "size": [0.2, 0.3], "isTrigger": true}]}
)";

class LevelGateTest : public ObjectSceneTest {
 protected:
  void SetUp() override {
    LoadWith(kGateObjects);
    exit = &Get<LevelGate>("ExitGate/Gate");
    plate = &Get<LevelGate>("ExitGate/Plate");
    lever = &Get<LevelGate>("ExitGate/Lever");
  }
  std::string GatePicture() { return Get<SpriteRenderer>("ExitGate/Gate").picture; }
  std::string LeverPicture() { return Get<SpriteRenderer>("ExitGate/Lever").picture; }
  bool EffectShown() { return Obj("ExitGate/Gate/Effect").active_self(); }
  /// The hook head, active, touching (or leaving) something.
  void MoveHook(Vec3 position) {
    hook->SetActive(true);
    MoveTo(*hook, position);
  }

  LevelGate* exit = nullptr;
  LevelGate* plate = nullptr;
  LevelGate* lever = nullptr;
};

TEST_F(LevelGateTest, ClosedExitDoesNothingAndOpeningItLaterWinsOnlyOnTheNextEntry) {
  MoveHero(kGatePos + Vec3(0.3f, 0.2f));
  EXPECT_FALSE(hero->GameWon);
  EXPECT_TRUE(exit->GateTrigger);
  EXPECT_FALSE(EffectShown());

  exit->GateIsOpen = true;  // opened from outside while the hero stands in it
  // Five frames of continued contact bring no win, because the open flag counts on entry and not
  // while the hero stays.
  Frames(5);
  EXPECT_FALSE(hero->GameWon);

  MoveHero(kAway);
  MoveHero(kGatePos + Vec3(0.3f, 0.2f));
  EXPECT_TRUE(hero->GameWon);
}

TEST_F(LevelGateTest, PlateOpensTheExitWhichStaysOpenAndWinsOnce) {
  MoveHero(kPlatePos);
  EXPECT_TRUE(exit->GateIsOpen);
  EXPECT_TRUE(plate->GateIsOpen);
  EXPECT_EQ(GatePicture(), "exit_gate_open");

  MoveHero(kAway);
  EXPECT_TRUE(exit->GateIsOpen) << "stepping off a plate keeps the gate open";
  EXPECT_FALSE(plate->GateIsOpen);
  EXPECT_EQ(GatePicture(), "exit_gate_open");

  // Entered off centre, at (10.3, 0.2), so that the position check below can only pass if the win
  // moved the hero to (10, 0).
  MoveHero(kGatePos + Vec3(0.3f, 0.2f), 1);
  Frames(2);
  EXPECT_TRUE(hero->GameWon);
  EXPECT_FALSE(exit->GateTrigger);
  EXPECT_TRUE(EffectShown());
  EXPECT_TRUE(SamePosition(hero->transform().position(), kGatePos)) << "drawn onto the gate's centre";

  // The exit is spent: a second entry shows no effect again.
  Obj("ExitGate/Gate/Effect").SetActive(false);
  MoveHero(kAway);
  MoveHero(kGatePos);
  // The effect was switched off by hand, so it would be active here only if this entry had run the
  // win again.
  EXPECT_FALSE(EffectShown());
}

// PlateExit names itself as MainGate, so one contact has to open the gate first and then find it
// open; in the opposite order the hero would have to leave and come back.
TEST_F(LevelGateTest, PlateThatIsAlsoTheExitOpensAndWinsOnOneEntry) {
  MoveHero({-6, -4, 0});
  EXPECT_TRUE(hero->GameWon);
  EXPECT_FALSE(Get<LevelGate>("PlateExit").GateTrigger);
}

TEST_F(LevelGateTest, CloserShutsTheExitOnEntryAndOnLeaving) {
  MoveHero(kPlatePos);
  ASSERT_TRUE(exit->GateIsOpen);

  MoveHero({4, -4, 0});
  EXPECT_FALSE(exit->GateIsOpen);
  EXPECT_EQ(GatePicture(), "exit_gate_closed");

  // Reopened by hand while the hero stands inside the closer, so that his leaving is what has to
  // shut it.
  exit->GateIsOpen = true;
  MoveHero(kAway);
  EXPECT_FALSE(exit->GateIsOpen) << "leaving a closer shuts the gate too";

  MoveHero(kGatePos);
  EXPECT_FALSE(hero->GameWon);
}

TEST_F(LevelGateTest, EveryHookContactTogglesTheLeverAndTheGate) {
  MoveHero(kLeverPos);  // the hero's own body is no hook
  EXPECT_FALSE(exit->GateIsOpen);
  EXPECT_EQ(LeverPicture(), "lever_off");
  MoveHero(kAway);

  MoveHook(kLeverPos);
  EXPECT_TRUE(lever->GateIsOpen);
  EXPECT_TRUE(exit->GateIsOpen);
  EXPECT_EQ(LeverPicture(), "lever_on");
  EXPECT_EQ(GatePicture(), "exit_gate_open");

  Frames(10);  // staying on it does not toggle again
  EXPECT_TRUE(exit->GateIsOpen);

  // Leaving must not toggle: the flag goes false, true, then false at the second contact, whereas
  // a toggle on leaving too would end it at true.
  MoveHook(kAway);
  MoveHook(kLeverPos);
  EXPECT_FALSE(lever->GateIsOpen);
  EXPECT_FALSE(exit->GateIsOpen);
  EXPECT_EQ(LeverPicture(), "lever_off");
  EXPECT_EQ(GatePicture(), "exit_gate_closed");
}

TEST_F(LevelGateTest, PortalSwallowsChainLinksAndHidesTheChainRoot) {
  auto* chain_root = hero->Rotater->GetComponent<SpriteRenderer>();
  ASSERT_NE(chain_root, nullptr);

  // Both bodies end up inside the portal's 1 by 2 area, at different heights so they do not
  // overlap; the picture decides, chain_link against key.
  MoveTo(Obj("LinkA"), {-10, 0.5f, 0});
  MoveTo(Obj("Stone"), {-10, -0.5f, 0});
  EXPECT_FALSE(Obj("LinkA").active_self());
  EXPECT_TRUE(Obj("Stone").active_self()) << "another picture passes";
  EXPECT_TRUE(chain_root->enabled);

  // HookDisable has no SpriteRenderer, so a picture match cannot pick it out; its contact hides
  // the chain root yet leaves HookDisable itself active.
  MoveTo(Obj("HookDisable"), {-10, 0, 0});
  EXPECT_FALSE(chain_root->enabled);
  EXPECT_TRUE(Obj("HookDisable").active_self());
}

// The hero's side of the gate win: shrink, timer, win panel.
TEST_F(LevelGateTest, GateWinShrinksTheHeroAndShowsTheWinPanelAfterTwoAndAHalfSeconds) {
  SceneObject& win = *scene().CreateObject("WinPanel");
  SceneObject& face = *scene().CreateObject("MainFace");
  win.SetActive(false);
  manager->WinScreen = &win;
  manager->MainFace = &face;
  hero->NextLevel = "Level2";
  // Active beforehand, so finding it inactive after the entry shows that the gate win put it away.
  hero->Hook->SetActive(true);

  MoveHero(kPlatePos);
  MoveHero(kGatePos, 1);
  Frames(2);
  EXPECT_TRUE(hero->GateWinning);
  EXPECT_FALSE(hero->Hook->active_self());
  EXPECT_TRUE(manager->UnlockNextLevelOnlyOnce);

  // The two waits bracket the delay: 2.3 s plus the few frames since entry is still short of 2.5
  // s, and 0.3 s more passes it.
  Seconds(2.3f);
  EXPECT_FALSE(win.active_self());
  Seconds(0.3f);
  EXPECT_TRUE(win.active_self());
  EXPECT_FALSE(face.active_self());
  EXPECT_EQ(engine().store().GetInt(kGameWonKey), 0) << "only the last level writes it";
}

}  // namespace
}  // namespace grapnel::testing
