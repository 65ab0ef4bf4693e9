// Input files and command lines: what is accepted, and refusals with their line numbers.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/dump.h"
#include "app/input_script.h"

namespace grapnel {
namespace {

// Each line of the script holds a different event form, among them a negative coordinate, a
// comment after an event and a blank line. Only the last time is checked, 7 from the unhold line,
// so a wrongly stored key or point would not show here.
TEST(InputScript, AcceptsEveryEventCommentsAndBlankLines) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse(
      "# opening\n"
      "0.5 key Space\n"
      "\n"
      "1 key-down escape   # held\n"
      "1.5 key-up escape\n"
      "2 tap 8.5 -1\n"
      "2.5 press 1 2\n"
      "3 release\n"
      "3.5 secondary 0 0\n"
      "4 touches 2\n"
      "4.5 touches 0\n"
      "5 click Canvas/InfoScreen/Play\n"
      "6 hold Canvas/Pull\n"
      "7 unhold Canvas/Pull\n",
      "in.txt", &script, &error))
      << error;
  EXPECT_DOUBLE_EQ(script.last_time(), 7);
}

// One refused script line, and a fragment that its error message must contain. The fragment need
// not be the whole message.
struct BadLine {
  const char* text;
  const char* expected;
};

class InputScriptRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptRefuses, WithTheLineNumber) {
  InputScript script;
  std::string error;
  EXPECT_FALSE(InputScript::Parse(std::string("0 key a\n# fine\n") + GetParam().text, "in.txt", &script, &error));
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with the file name and line.
  EXPECT_EQ(error.rfind("in.txt:3: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Each entry runs as a test of its own. 3600.5 and -100001 lie just outside limits that the range
// test below accepts.
INSTANTIATE_TEST_SUITE_P(Cases, InputScriptRefuses,
                         ::testing::Values(BadLine{"soon tap 1 2", "time"}, BadLine{"-1 key a", "time"},
                                           BadLine{"1", "missing event"}, BadLine{"1 jump", "unknown event 'jump'"},
                                           BadLine{"1 tap 1", "world point"}, BadLine{"1 tap 1 y", "world point"},
                                           BadLine{"1 key", "one key"}, BadLine{"1 release now", "nothing"},
                                           BadLine{"1 touches 1.5", "count"}, BadLine{"1 click", "path"},
                                           // Out of range: a run that would never end, a point that
                                           // would become infinity as a float.
                                           BadLine{"1e300 key space", "time from 0 to 3600 seconds"},
                                           BadLine{"3600.5 key space", "time from 0 to 3600 seconds"},
                                           BadLine{"1 tap 1e300 1e300", "each from -100000 to 100000"},
                                           BadLine{"1 press 0 -100001", "each from -100000 to 100000"}));

// Both limits are themselves allowed. The later event is written first, so the tap at 3600 must
// end up second after sorting.
TEST(InputScript, AcceptsTheEndsOfItsRanges) {
  InputScript script;
  std::string error;
  ASSERT_TRUE(InputScript::Parse("3600 tap -100000 100000\n0 secondary 0 0\n", "in.txt", &script, &error)) << error;
  // Stops the test here on a wrong count, since the indexing below would read past the end.
  ASSERT_EQ(script.events().size(), 2u);
  EXPECT_DOUBLE_EQ(script.events()[0].time, 0);  // in time order
  EXPECT_DOUBLE_EQ(script.last_time(), 3600);
  EXPECT_FLOAT_EQ(script.events()[1].point.x, -100000);
}

TEST(CommandLine, SimOptionsAndRefusals) {
  CommandLine cl;
  std::string error;
  const char* good[] = {"grapnel", "sim", "--scene", "Sandbox", "--seed", "42", "--dt", "0.02", "--seconds", "3",
                        "--until-scene", "MainMenu", "--dump", "scene"};
  // 14 is the number of words in the array and must change with it: a smaller count drops the last
  // options, a larger one reads past the end.
  ASSERT_TRUE(ParseCommandLine(14, good, &cl, &error)) << error;
  EXPECT_TRUE(cl.sim);
  EXPECT_EQ(cl.scene, "Sandbox");
  EXPECT_EQ(cl.seed, 42u);
  EXPECT_DOUBLE_EQ(cl.dt, 0.02);
  EXPECT_DOUBLE_EQ(cl.seconds, 3);

  // Each refusal names the option it is about.
  const std::vector<std::vector<const char*>> bad = {
      {"grapnel", "sim", "--dt", "0"},          {"grapnel", "sim", "--seed", "-3"},
      {"grapnel", "sim", "--seconds"},          {"grapnel", "sim", "--frobnicate", "1"},
      {"grapnel", "--dump", "scene"},           {"grapnel", "sim", "--screenshot", "x.png"},
      {"grapnel", "sim", "--scene", ""},        {"grapnel", "--monkey"},
      // Out of range: runs that would never end, a monkey that never or always plays.
      {"grapnel", "sim", "--seconds", "1e300"}, {"grapnel", "sim", "--seconds", "3601"},
      {"grapnel", "sim", "--dt", "1e-300"},     {"grapnel", "sim", "--dt", "1.5"},
      {"grapnel", "--input", "x", "--at", "1e300"}, {"grapnel", "sim", "--monkey", "0"},
      {"grapnel", "sim", "--monkey", "1e9"},    {"grapnel", "sim", "--monkey", "many"}};
  // The last message outlives the loop and is compared in full below, so the "many" case must stay
  // last.
  for (const auto& args : bad) {
    EXPECT_FALSE(ParseCommandLine(static_cast<int>(args.size()), args.data(), &cl, &error)) << args.back();
    // The option is the next-to-last word if that starts with two dashes, otherwise the last word.
    // "--dt 0" gives --dt, while a bare "--seconds" follows "sim" and gives itself.
    const std::string option = args.size() > 2 && std::string(args[args.size() - 2]).rfind("--", 0) == 0
                                   ? args[args.size() - 2] : args.back();
    EXPECT_NE(error.find(option), std::string::npos) << error;
  }
  EXPECT_EQ(error, "--monkey takes a number from 0.1 to 100 events per second");

  // The monkey's rate is optional: a following option is not taken for it.
  const char* monkey[] = {"grapnel", "sim", "--monkey", "--seconds", "3600", "--dt", "0.001"};
  // 3600 seconds passes here while 3601 is refused above.
  ASSERT_TRUE(ParseCommandLine(7, monkey, &cl, &error)) << error;
  EXPECT_TRUE(cl.monkey);
  EXPECT_DOUBLE_EQ(cl.monkey_rate, kDefaultMonkeyRate);
  const char* rated[] = {"grapnel", "sim", "--monkey", "2.5"};
  ASSERT_TRUE(ParseCommandLine(4, rated, &cl, &error)) << error;
  EXPECT_DOUBLE_EQ(cl.monkey_rate, 2.5);
  // A stray word at the end is named as what it is, not as an option short of its value.
  const char* stray[] = {"grapnel", "sim", "--seed", "4", "Sandbox"};
  // --seed takes the 4, which leaves Sandbox belonging to no option.
  EXPECT_FALSE(ParseCommandLine(5, stray, &cl, &error));
  EXPECT_EQ(error, "unknown argument Sandbox");
}

TEST(DumpList, SplitsAndRefusesEmptyNames) {
  std::vector<std::string> names;
  std::string error;
  // Only the number of names is checked, not how each is split.
  ASSERT_TRUE(ParseDumpList("Player.dis,Hero.position,store:SandboxTime,scene", &names, &error));
  EXPECT_EQ(names.size(), 4u);
  // The two commas in a row enclose an empty name, and that refuses the whole list.
  EXPECT_FALSE(ParseDumpList("scene,,Player.dis", &names, &error));
}

}  // namespace
}  // namespace grapnel
