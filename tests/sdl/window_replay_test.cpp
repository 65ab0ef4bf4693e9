// An input file replayed in the window ends in the state `grapnel sim` ends in: the same
// arguments on both command lines, the same dump code, the texts compared byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/sim_runner.h"
#include "app/window_runner.h"
#include "platform/engine.h"
#include "tests/sdl/sdl_test_support.h"

namespace grapnel {
namespace {

struct Outcome {
  int status = 2;
  std::string out, err;
  std::uint64_t frames = 0;  // the window's only
};

/// Drawing at full size in software costs tens of milliseconds a frame; a small 16:9 window keeps
/// the test quick. The headless screen is 1280 x 720, so this also shows the state does not
/// follow the window's size.
WindowOptions SmallWindow() {
  WindowOptions w;
  w.width = 320;
  w.height = 180;
  return w;
}

/// `args` follow `grapnel` (window) or `grapnel sim`. Without --data-dir both keep the store in
/// memory and start from the same empty one.
enum class Mode { kSim, kWindow };

Outcome RunIn(Mode mode, std::vector<std::string> args) {
  const bool sim = mode == Mode::kSim;
  args.insert(args.begin(), "grapnel");
  if (sim) args.insert(args.begin() + 1, "sim");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  CommandLine cl;
  std::string error;
  Outcome o;
  if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &cl, &error)) {
    o.err = error;
    return o;
  }
  std::ostringstream out, err;
  o.status = sim ? RunSim(cl, out, err)
                 : RunGameWindow(cl, SmallWindow(), out, err, [&](Engine& e) { o.frames = e.time.frame(); });
  o.out = out.str();
  o.err = err.str();
  return o;
}

struct Replay {
  const char* name;
  std::vector<std::string> args;
  const char* scene_at_end;  // shows the run got somewhere, not that both stopped alike at once
  std::uint64_t frames;      // the run's length when it ends on time (0: ends on a scene load)
};

std::string Solution(const char* level) { return std::string(GRAPNEL_TEST_DATA_DIR) + "/../solutions/" + level + ".input"; }

const Replay kReplays[] = {
    {"Level2SolutionPastItsWin",
     {"--scene", "C1Level2", "--input", Solution("C1Level2"), "--seed", "7", "--seconds", "12", "--dump",
      "scene,Player.position,Hook.position,Player.HookOn,Player.GameWon,Player.ChainLimit,Manager.Timerr,"
      "Manager.Lives,store:Chapter1Level,store:C1L2Time,store:C1Total"},
     "C1Level2",
     720},
    {"SandboxOpeningAndPullAtAnotherDelta",
     {"--scene", "Sandbox", "--input", std::string(GRAPNEL_ASSET_DIR) + "/scenes/Sandbox.input", "--dt", "0.025",
      "--seconds", "7",
      "--dump", "scene,Player.position,Hook.position,Player.HookOn,Player.PlayerGo,Manager.Timerr,store:SandboxChapter"},
     "Sandbox",
     280},
    {"FirstSceneThroughTheMenuToLevel2",
     {"--input", std::string(GRAPNEL_TEST_DATA_DIR) + "/boot_to_level2.input", "--until-scene", "C1Level2",
      "--seconds", "40", "--dump",
      "scene,Manager.Timerr,store:Chapter1Level,store:C1L1Time,store:C1Total,store:C1Food1"},
     "C1Level2",
     0},
    {"Chapter2BossFightToTheMenu",
     {"--scene", "C2Level5", "--input", Solution("C2Level5"), "--until-scene", "MainMenu", "--seconds", "60", "--dump",
      "scene,store:GameIsWonC2,store:NextChapterUnlocked,store:Chapter2Level,store:C2L5Time,store:C2Total"},
     "MainMenu",
     0},
    {"Chapter3BossFightToTheMenu",
     {"--scene", "C3Level5", "--input", Solution("C3Level5"), "--until-scene", "MainMenu", "--seconds", "120", "--dump",
      "scene,store:GameIsWonC3,store:NextChapterUnlocked,store:Chapter3Level,store:C3L5Time,store:C3Total"},
     "MainMenu",
     0},
    {"DragonFightToTheMenu",
     {"--scene", "C4Level5", "--input", Solution("C4Level5"), "--until-scene", "MainMenu", "--seconds", "120", "--dump",
      "scene,store:GameIsWonC4,store:NextChapterUnlocked,store:Chapter4Level,store:C4L5Time,store:C4Total"},
     "MainMenu",
     0},
    {"GoatFightToTheMenu",
     {"--scene", "C5Level5", "--input", Solution("C5Level5"), "--until-scene", "MainMenu", "--seconds", "120", "--dump",
      "scene,store:GameIsWonC5,store:NextChapterUnlocked,store:Chapter5Level,store:C5L5Time,store:C5Total"},
     "MainMenu",
     0},
};

void PrintTo(const Replay& r, std::ostream* os) { *os << r.name; }

class WindowReplay : public ::testing::TestWithParam<Replay> {};

TEST_P(WindowReplay, EndsInTheStateTheHeadlessRunEndsIn) {
  testing::UseHeadlessDrivers();
  const Replay& r = GetParam();
  Outcome sim = RunIn(Mode::kSim, r.args);
  ASSERT_EQ(sim.status, 0) << sim.err;
  ASSERT_NE(sim.out.find(std::string("\"scene\":\"") + r.scene_at_end + "\""), std::string::npos) << sim.out;
  Outcome window = RunIn(Mode::kWindow, r.args);
  ASSERT_EQ(window.status, 0) << window.err;
  EXPECT_EQ(window.out, sim.out);
  if (r.frames > 0) {
    EXPECT_EQ(window.frames, r.frames);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowReplay, ::testing::ValuesIn(kReplays),
                         [](const ::testing::TestParamInfo<Replay>& info) { return std::string(info.param.name); });

// The window refuses what `grapnel sim` refuses, with the same exit status, and ends a replay whose
// click names a control the scene lacks rather than playing on without it.
TEST(WindowReplayRefusals, BadDumpNameAndMissingControl) {
  testing::UseHeadlessDrivers();
  std::string sandbox = std::string(GRAPNEL_ASSET_DIR) + "/scenes/Sandbox.input";
  Outcome bad_name = RunIn(Mode::kWindow, {"--scene", "Sandbox", "--input", sandbox, "--seconds", "0.1", "--dump", "Nobody.position"});
  EXPECT_EQ(bad_name.status, 2);
  EXPECT_NE(bad_name.err.find("no object named 'Nobody'"), std::string::npos) << bad_name.err;
  EXPECT_EQ(bad_name.out, "");

  auto input = std::filesystem::temp_directory_path() / ("grapnel_replay_" + std::to_string(::getpid()) + ".input");
  std::ofstream(input) << "0.1 click Canvas/NoSuchButton\n";
  std::vector<std::string> args = {"--scene", "Sandbox", "--input", input.string(), "--seconds", "1"};
  Outcome sim = RunIn(Mode::kSim, args), window = RunIn(Mode::kWindow, args);
  std::filesystem::remove(input);
  EXPECT_EQ(sim.status, 2);
  EXPECT_EQ(window.status, 2);
  EXPECT_NE(window.err.find("Canvas/NoSuchButton"), std::string::npos) << window.err;
  EXPECT_LT(window.frames, 60u) << "the replay ran on past the missing control";
}

TEST(WindowReplayRefusals, StopAndDumpOptionsNeedAnInputFile) {
  CommandLine cl;
  std::string error;
  const char* alone[] = {"grapnel", "--seconds", "3"};
  EXPECT_FALSE(ParseCommandLine(3, alone, &cl, &error));
  EXPECT_NE(error.find("need --input"), std::string::npos) << error;
  const char* dt_alone[] = {"grapnel", "--dt", "0.02"};
  EXPECT_FALSE(ParseCommandLine(3, dt_alone, &cl, &error));
  const char* replay[] = {"grapnel", "--input", "x.input", "--dt", "0.02", "--seconds", "3",
                          "--until-scene", "MainMenu", "--dump", "scene"};
  ASSERT_TRUE(ParseCommandLine(11, replay, &cl, &error)) << error;
  EXPECT_FALSE(cl.sim);
  EXPECT_DOUBLE_EQ(cl.dt, 0.02);
  EXPECT_DOUBLE_EQ(cl.seconds, 3);
  EXPECT_EQ(cl.until_scene, "MainMenu");
  EXPECT_EQ(cl.dump, "scene");
}

}  // namespace
}  // namespace grapnel
