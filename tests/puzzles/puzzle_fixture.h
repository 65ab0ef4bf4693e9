// Fixture for the puzzle tests: a puzzle's own small scene (hero, stone, board, exit gate) played
// in-process, with helpers to hook the stone, hold keys and controls, and reach the pieces.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "objects/level_gate.h"
#include "platform/scene_loader.h"
#include "platform/physics/area.h"
#include "puzzles/puzzle_manager.h"
#include "puzzles/puzzles.h"
#include "tests/app/real_level.h"

namespace grapnel::testing {

inline const std::string kPuzzleSceneDir = GRAPNEL_SOURCE_DIR "/tests/puzzles/";
/// Where every puzzle scene puts its stone, beside the hero.
inline constexpr Vec2 kStoneAt{-7, -3.8f};

class PuzzleLevel : public RealLevel {
 protected:
  /// Plays the opening of tests/puzzles/Puzzle`name`.json; the stone is not hooked yet.
  void OpenScene(const std::string& name) {
    board_name = "Puzzle" + name;
    std::string error;
    ASSERT_TRUE(engine->loader().LoadSceneFile(kPuzzleSceneDir + board_name + ".json", &error)) << error;
    OpenLoaded();
  }
  /// The opening of the loaded level as the first friend (RealLevel::Open without the load).
  void OpenLoaded() {
    Seconds(1.3f);
    Click(kFriendPages + "Regular/Friend0");
    Key("y");
    Seconds(0.4f);
    Key("space");
    Seconds(0.3f);
    Key("space");
    Frames(2);
    ASSERT_TRUE(hero() && hero()->WaitforStart);
  }
  /// Throws the hook at the stone; returns on the frame the screen shows, or after `wait`.
  void HookStone(float wait = 0.6f) {
    Tap(kStoneAt);
    RunUntil([this] { return ScreenShown(); }, wait);
  }
  /// Opens the scene and its puzzle; the screen must show.
  void OpenPuzzle(const std::string& name) {
    OpenScene(name);
    HookStone();
    ASSERT_TRUE(ScreenShown());
  }

  PuzzleManager& manager_() const { return *PuzzleManager::mang; }
  Puzzles& stone() const { return *Obj("PuzzleStone")->GetComponent<Puzzles>(); }
  LevelGate& gate() const { return *Obj("ExitGate/Gate")->GetComponent<LevelGate>(); }
  bool ScreenShown() const { return Active(board_name + "/Screen"); }
  /// A piece of the open board, by its path below Screen/Board.
  SceneObject& Piece(const std::string& path) const {
    SceneObject* o = Obj(board_name + "/Screen/Board/" + path);
    if (!o) throw std::runtime_error("no piece " + path);
    return *o;
  }
  /// The path of a control of the puzzle screen.
  std::string Control(const std::string& name) const { return board_name + "/Screen/Controls/" + name; }
  /// Local position of a piece on its board.
  Vec3 Local(const std::string& path) const { return Piece(path).transform.local_position(); }

  /// A key held for `frames` frames (down in the first, up after the last).
  void HoldKey(const std::string& key, int frames) {
    engine->input.BeginFrame();
    engine->input.PressKey(key);
    engine->Frame(kRealFrame);
    Frames(frames - 1);
    engine->input.BeginFrame();
    engine->input.ReleaseKey(key);
    engine->Frame(kRealFrame);
  }
  /// A control held for `frames` frames through scripted presses.
  void HoldControl(const std::string& name, int frames) {
    engine->ui().QueueHold(Control(name));
    Frames(frames);
    engine->ui().QueueUnhold(Control(name));
    Frames(1);
    EXPECT_TRUE(engine->ui().TakeScriptProblems().empty()) << name;
  }

  std::string board_name;
};

}  // namespace grapnel::testing
