// `grapnel sim` end to end: the sample scene, the Sandbox opening, hook and gate win, the survival
// countdown won, byte-identical reruns, and exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/sim_harness.h"

namespace grapnel {
namespace {

using testing::Sim;
using testing::SimResult;

const std::string kSampleInput = std::string(GRAPNEL_ASSET_DIR) + "/scenes/Sample.input";

TEST(Sim, SampleSceneCrossesTheBeaconTwiceAroundTheButtonPress) {
  SimResult r = Sim({"--scene", "Sample", "--input", kSampleInput, "--seconds", "9", "--dump",
                     "Beacon.Entered,Beacon.Exits,Beacon.Closed,Beacon.Reversals,Beacon.Blinks,Runner.position,"
                     "Canvas/Reverse.active,scene"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Enters at 2.5 s and leaves at 3.5 s; reversed at 5 s at x = 4, back over the beacon 6.5 to 7.5 s;
  // at 9 s it is at x = 4 - 2 * 4 = -4.
  EXPECT_NE(r.out.find("\"Beacon.Entered\":2,\"Beacon.Exits\":2,\"Beacon.Closed\":true,\"Beacon.Reversals\":1,"
                       "\"Beacon.Blinks\":6"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"Canvas/Reverse.active\":true,\"scene\":\"Sample\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"Runner.position\":[-4."), std::string::npos) << r.out;
}

TEST(Sim, SandboxOpeningByKeysThenTheHookPullsTheHeroToTheWall) {
  const std::string input = std::string(GRAPNEL_ASSET_DIR) + "/scenes/Sandbox.input";
  // At 2.8 s the opening line has been skipped by key: input is open and the line was the fox's.
  SimResult opening = Sim({"--scene", "Sandbox", "--input", input, "--seconds", "2.8", "--dump",
                           "Manager.charcterSelected,Player.Talk,Player.WaitforStart,Player.position"});
  ASSERT_EQ(opening.status, 0) << opening.err;
  EXPECT_EQ(opening.out,
            "{\"Manager.charcterSelected\":true,\"Player.Talk\":\"Let's go!\",\"Player.WaitforStart\":true,"
            "\"Player.position\":[0.0,0.0,0.0]}\n");
  // By 7 s the hook, thrown over the exit gate, stuck on the wall's face (x = 8) and the pull
  // carried the hero to it; touching the hook ended the hook, just short of its point.
  SimResult pulled = Sim({"--scene", "Sandbox", "--input", input, "--seconds", "7", "--dump",
                          "Player.HookOn,Player.PlayerGo,Hook.active,Manager.GoTimer,Player.position"});
  ASSERT_EQ(pulled.status, 0) << pulled.err;
  auto dump = nlohmann::json::parse(pulled.out);
  EXPECT_FALSE(dump["Player.HookOn"].get<bool>());
  EXPECT_FALSE(dump["Player.PlayerGo"].get<bool>());
  EXPECT_FALSE(dump["Hook.active"].get<bool>());
  EXPECT_TRUE(dump["Manager.GoTimer"].get<bool>());
  float x = dump["Player.position"][0].get<float>(), y = dump["Player.position"][1].get<float>();
  EXPECT_GT(x, 7.0f);
  EXPECT_LT(x, 8.0f);
  EXPECT_NEAR(y / x, 3.0f / 8.5f, 0.01f) << "pulled straight along the throw";
}

TEST(Sim, SandboxLeverOpensTheGateAndTheWinIsStored) {
  const std::string input = std::string(GRAPNEL_TEST_DATA_DIR) + "/sandbox_gate_win.input";
  SimResult r = Sim({"--scene", "Sandbox", "--input", input, "--seconds", "20", "--until-scene", "Sandbox", "--dump",
                     "scene,Player.GameWon,store:SandboxTime,store:SandboxTotal,store:SandboxChapter,store:GameIsWon"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(r.out);
  // The run ended at the reload of the Sandbox (its NextLevel): a fresh level, nothing won yet.
  EXPECT_FALSE(dump["Player.GameWon"].get<bool>());
  // Timed from the end of the opening line (2.3 s) to the hero entering the open gate.
  float time = dump["store:SandboxTime"].get<float>();
  EXPECT_GT(time, 2.5f);
  EXPECT_LT(time, 3.5f);
  EXPECT_FLOAT_EQ(dump["store:SandboxTotal"].get<float>(), time);
  EXPECT_EQ(dump["store:SandboxChapter"].get<int>(), 2);  // level 1 won: level 2 unlocked
  EXPECT_EQ(dump["store:GameIsWon"].get<int>(), 0);       // only a level before the menu writes it
  // Without --seconds the run waits for the reload, which comes more than a second after the last click.
  SimResult waited = Sim({"--scene", "Sandbox", "--input", input, "--until-scene", "Sandbox", "--dump", "Player.GameWon"});
  ASSERT_EQ(waited.status, 0) << waited.err;
  EXPECT_EQ(waited.out, "{\"Player.GameWon\":false}\n");
}

TEST(Sim, FromTheFirstSceneThroughTheMenuIntoLevelOneAndOnToLevelTwo) {
  const std::string input = std::string(GRAPNEL_TEST_DATA_DIR) + "/boot_to_level2.input";
  // The menu is up a second after the start.
  SimResult menu = Sim({"--seconds", "1.1", "--dump", "scene"});
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_EQ(menu.out, "{\"scene\":\"MainMenu\"}\n");
  SimResult r = Sim({"--input", input, "--until-scene", "C1Level2", "--seconds", "40", "--dump",
                     "scene,store:Chapter1Level,store:C1L1Time,store:C1Total,store:C1Food1,store:GameIsWon,"
                     "store:NextChapterUnlocked"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto dump = nlohmann::json::parse(r.out);
  EXPECT_EQ(dump["scene"], "C1Level2");
  EXPECT_EQ(dump["store:Chapter1Level"], 2);  // entering level 1 stored 1, winning it 2
  float time = dump["store:C1L1Time"].get<float>();
  EXPECT_GT(time, 0.0f);
  EXPECT_FLOAT_EQ(dump["store:C1Total"].get<float>(), time);  // the chapter total is the sum
  EXPECT_EQ(dump["store:C1Food1"], 1);                        // the apple on the way
  EXPECT_EQ(dump["store:GameIsWon"], 0);
  EXPECT_EQ(dump["store:NextChapterUnlocked"], 0);
}

TEST(Sim, SurvivalSandboxOutlastsThePursuerAndTheWinIsStored) {
  const std::string input = std::string(GRAPNEL_TEST_DATA_DIR) + "/survival_sandbox_win.input";
  const std::string dump = "Player.GameWon,Manager.Lives,store:NextChapterUnlocked,Manager.Boss,scene";
  // The countdown runs 60 s from the end of the opening line (2.3 s): just before, the chase is on.
  SimResult before = Sim({"--scene", "SurvivalSandbox", "--input", input, "--seconds", "62", "--dump", dump});
  ASSERT_EQ(before.status, 0) << before.err;
  auto running = nlohmann::json::parse(before.out);
  EXPECT_FALSE(running["Player.GameWon"].get<bool>());
  EXPECT_EQ(running["Manager.Lives"].get<int>(), 5);
  EXPECT_EQ(running["Manager.Boss"], "Pursuer:enemy");
  EXPECT_EQ(running["store:NextChapterUnlocked"].get<int>(), 0);

  SimResult after = Sim({"--scene", "SurvivalSandbox", "--input", input, "--seconds", "63", "--dump", dump});
  ASSERT_EQ(after.status, 0) << after.err;
  auto won = nlohmann::json::parse(after.out);
  EXPECT_TRUE(won["Player.GameWon"].get<bool>());
  EXPECT_EQ(won["Manager.Lives"].get<int>(), 5) << "a clean run";
  EXPECT_EQ(won["store:NextChapterUnlocked"].get<int>(), 1);  // the level's ChapterNumber
  EXPECT_TRUE(won["Manager.Boss"].is_null()) << "the pursuer is removed";
  EXPECT_EQ(won["scene"], "SurvivalSandbox");
  SimResult gone = Sim({"--scene", "SurvivalSandbox", "--input", input, "--seconds", "63", "--dump", "Pursuer.active"});
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("no object named 'Pursuer'"), std::string::npos) << gone.err;
}

TEST(Sim, SameArgumentsGiveByteIdenticalOutput) {
  std::vector<std::string> args = {"--scene", "Sample", "--input", kSampleInput, "--seed", "9", "--dump",
                                   "Runner.position,Beacon.Stays,Beacon.Light"};
  SimResult a = Sim(args), b = Sim(args);
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.out, b.out);
}

TEST(Sim, WithoutADataDirTheSavedProgressIsNeitherReadNorWritten) {
  // The Sandbox stores its chapter at level start; a run without --data-dir must not.
  std::filesystem::path xdg = std::filesystem::temp_directory_path() / ("grapnel_xdg_" + std::to_string(::getpid()));
  std::filesystem::remove_all(xdg);
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  const char* argv[] = {"grapnel", "sim", "--scene", "Sandbox", "--seconds", "0.5", "--dump", "store:SandboxChapter"};
  std::string outputs[2];
  for (std::string& output : outputs) {
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(8, argv, &cl, &error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunSim(cl, out, err), 0) << err.str();
    output = out.str();
  }
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(outputs[0], "{\"store:SandboxChapter\":1}\n");
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_FALSE(std::filesystem::exists(xdg / "grapnel" / "grapnel.db"));
  std::filesystem::remove_all(xdg);
}

TEST(Sim, RefusalsExitWithTwo) {
  // Named per process: another suite's run of this test may share the temporary folder.
  const std::string run = std::to_string(::getpid());
  std::filesystem::path bad = std::filesystem::temp_directory_path() / ("grapnel_bad_input_" + run + ".txt");
  std::ofstream(bad) << "0 tap 1 2\n1 wiggle\n";
  std::filesystem::path missing = std::filesystem::temp_directory_path() / ("grapnel_missing_click_" + run + ".txt");
  std::ofstream(missing) << "0.5 click Canvas/Nowhere\n";
  std::filesystem::path endless = std::filesystem::temp_directory_path() / ("grapnel_endless_input_" + run + ".txt");
  std::ofstream(endless) << "0 tap 1 2\n1e300 key space\n";
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--scene", "NoSuchScene"}, "scenes/NoSuchScene.json: no such scene"},
      {{"--scene", "Sample", "--input", bad.string()}, ".txt:2: unknown event 'wiggle'"},
      {{"--scene", "Sample", "--dump", "Beacon.Nope"}, "Beacon has no field 'Nope'"},
      {{"--scene", "Sample", "--dump", "Nobody.position"}, "no object named 'Nobody'"},
      {{"--scene", "Sample", "--input", missing.string()}, "Canvas/Nowhere"},
      {{"--scene", "Sample", "--dt", "-1"}, "--dt"},
      // Runs that would never end.
      {{"--scene", "Sample", "--input", endless.string()}, ".txt:2: a line starts with a time"},
      {{"--scene", "Sample", "--seconds", "1e300"}, "--seconds takes a number from 0 to 3600 seconds"},
      {{"--scene", "Sample", "--dt", "1e-300"}, "--dt takes a number from 0.001 to 1 seconds"},
  };
  for (const Case& c : cases) {
    SimResult r = Sim(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  std::filesystem::remove(bad);
  std::filesystem::remove(missing);
  std::filesystem::remove(endless);
}

}  // namespace
}  // namespace grapnel
