// The menu's settings from the command line's side: an input file that types into the frame-rate
// entry and presses the settings, the dump of what the platform was told, the settings kept in the
// store for the next run, the version file's address from outside the scene, and --version.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_line.h"
#include "app/sim_runner.h"
#include "platform/engine.h"
#include "tests/sim_harness.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;

// The first test compares the whole JSON line as text, and its keys come out in the order listed
// here, so adding or moving an entry means changing the expected string too.
constexpr const char* kSettingsDump =
    "app:frame_rate,app:quality,app:resolution,mixer:Volume,store:TheFramesRate,store:CameraShakedByTrap,"
    "Canvas/OptionsScreen/Panel/FrameRate:TextField.text";

// Parses and runs the arguments in this process and returns the exit status. `args` is taken by
// value because the program name and subcommand are put in front of it.
int RunSimArgs(std::vector<std::string> args, std::string* out, std::string* err) {
  args.insert(args.begin(), {"grapnel", "sim"});
  std::vector<const char*> argv;
  // These pointers refer to the strings inside `args`, so every insertion has to come before this
  // loop; a later one could leave them dangling.
  for (auto& a : args) argv.push_back(a.c_str());
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &cl, &error)) {
    *err = error;
    // `out` keeps its former content on this path. A run that rejects its input file also returns
    // 2, so only the text in `err` tells the two apart.
    return 2;
  }
  std::ostringstream o, e;
  int status = RunSim(cl, o, e);
  *out = o.str();
  *err = e.str();
  return status;
}

class MenuSettingsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time apart; removing the directory
    // first clears what an earlier process with the same id left behind.
    dir = fs::temp_directory_path() / ("grapnel_settings_run_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& text) {
    fs::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // run opens the file.
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir;
};

TEST_F(MenuSettingsRun, AnInputFileDrivesTheSettingsAndTheNextRunAppliesThem) {
  std::string input = Write("settings.input",
                            "0.5 click Canvas/MainFace/Items/Settings\n"
                            "1.0 type Canvas/OptionsScreen/Panel/FrameRate 120\n"
                            "1.2 click Canvas/OptionsScreen/Panel/Quality/Medium\n"
                            "1.4 click Canvas/OptionsScreen/Panel/Resolution/R720x480\n"
                            "1.6 click Canvas/OptionsScreen/Panel/Shake\n");
  // Both runs below get this directory, and the second has no input file, so the 90 and the
  // quality 1 it reports come from what the first one stored.
  std::string data = (dir / "data").string();
  std::string out, err;
  ASSERT_EQ(RunSimArgs({"--scene", "MainMenu", "--data-dir", data, "--input", input, "--dump", kSettingsDump}, &out,
                       &err),
            0)
      << err;
  // The typed 120 comes back as 90 in the applied rate, the store and the field itself. One click
  // on Shake stores 1, which the next run's label shows as "Disabled".
  EXPECT_EQ(out,
            "{\"app:frame_rate\":90,\"app:quality\":1,\"app:resolution\":[720,480,true],\"mixer:Volume\":0.0,"
            "\"store:TheFramesRate\":90,\"store:CameraShakedByTrap\":1,"
            "\"Canvas/OptionsScreen/Panel/FrameRate:TextField.text\":\"90\"}\n");

  // The next start puts them back; the resolution is only applied when chosen.
  ASSERT_EQ(RunSimArgs({"--scene", "MainMenu", "--data-dir", data, "--seconds", "0.1", "--dump",
                        "app:frame_rate,app:quality,app:resolution,Canvas/OptionsScreen/Panel/Shake/Label:UiText.text"},
                       &out, &err),
            0)
      << err;
  EXPECT_EQ(out,
            "{\"app:frame_rate\":90,\"app:quality\":1,\"app:resolution\":[0,0,false],"
            "\"Canvas/OptionsScreen/Panel/Shake/Label:UiText.text\":\"Disabled\"}\n");
}

TEST_F(MenuSettingsRun, TypingNeedsATextFieldAndATextOnTheLine) {
  std::string no_field = Write("no_field.input", "0.5 type Canvas/MainFace/Items/Play 30\n");
  std::string no_text = Write("no_text.input", "0.5 type\n");
  std::string out, err;
  EXPECT_EQ(RunSimArgs({"--scene", "MainMenu", "--input", no_field}, &out, &err), 2);
  // Only part of the message is searched for, since the file's path varies with the process id.
  // The 1 after the file name is the script line at fault.
  EXPECT_NE(err.find("no_field.input:1: type Canvas/MainFace/Items/Play"), std::string::npos) << err;
  EXPECT_EQ(RunSimArgs({"--scene", "MainMenu", "--input", no_text}, &out, &err), 2);
  EXPECT_NE(err.find("no_text.input:1: type takes"), std::string::npos) << err;
}

TEST(VersionAddress, CommandLineBeforeEnvironmentBeforeTheScene) {
  const char* old = std::getenv("GRAPNEL_VERSION_URL");
  // Copied at once, because the setenv and unsetenv calls below may invalidate the pointer from
  // getenv. From then on `old` only tells whether the variable was set.
  std::string saved = old ? old : "";
  struct Case {
    const char* environment;  // null: unset
    const char* option;       // null: not given
    const char* expected;
  } cases[] = {{nullptr, nullptr, ""},
               {"http://127.0.0.1:9/env.txt", nullptr, "http://127.0.0.1:9/env.txt"},
               {"http://127.0.0.1:9/env.txt", "http://127.0.0.1:9/cli.txt", "http://127.0.0.1:9/cli.txt"}};
  for (const Case& c : cases) {
    // Each case sets or clears the variable itself, so neither the caller's environment nor the
    // previous case leaks in.
    if (c.environment) ::setenv("GRAPNEL_VERSION_URL", c.environment, 1);
    else ::unsetenv("GRAPNEL_VERSION_URL");
    std::vector<const char*> argv = {"grapnel", "sim"};
    if (c.option) argv.insert(argv.end(), {"--version-url", c.option});
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &cl, &error)) << error;
    EXPECT_EQ(MakeScriptedEngine(cl)->app.version_url, c.expected);
  }
  if (old) ::setenv("GRAPNEL_VERSION_URL", saved.c_str(), 1);
  else ::unsetenv("GRAPNEL_VERSION_URL");
}

TEST(VersionOption, PrintsTheBuildsVersion) {
  // Runs the built binary through the shell, unlike the tests above, which call the code
  // in-process; the pipe carries its standard output.
  FILE* pipe = ::popen((std::string(GRAPNEL_BINARY) + " --version").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, pipe), nullptr);
  EXPECT_EQ(::pclose(pipe), 0);
  // fgets keeps the newline, hence the one added to the expected text.
  EXPECT_EQ(std::string(line), std::string(Application::Version()) + "\n");
}

}  // namespace
}  // namespace grapnel
