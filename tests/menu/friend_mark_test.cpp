// The mark on the chosen friend in a level's selection pages: one control moves it, through the
// Activator's ShowOnly, from friend 0 (at the start) to the friend pressed.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/sim_harness.h"

namespace grapnel::testing {
namespace {

TEST(FriendMark, FollowsTheChosenFriend) {
  const std::string pages = "LevelManager/Canvas/InfoScreen/Panel/Friends/FriendPages/Regular/";
  const std::string input = ::testing::TempDir() + "friend_mark.input";
  std::ofstream(input) << "2.000000 click " << pages << "Friend3\n";
  std::string dump;
  for (int i : {0, 1, 3}) dump += (i ? "," : "") + pages + "Friend" + std::to_string(i) + "/Selected.active";
  SimResult before = Sim({"--scene", "Sandbox", "--seconds", "1.9", "--dump", dump});
  SimResult after = Sim({"--scene", "Sandbox", "--input", input, "--seconds", "2.1", "--dump", dump});
  ASSERT_EQ(before.status, 0) << before.err;
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_NE(before.out.find("Friend0/Selected.active\":true"), std::string::npos) << before.out;
  EXPECT_NE(before.out.find("Friend3/Selected.active\":false"), std::string::npos) << before.out;
  EXPECT_NE(after.out.find("Friend0/Selected.active\":false"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("Friend1/Selected.active\":false"), std::string::npos) << after.out;
  EXPECT_NE(after.out.find("Friend3/Selected.active\":true"), std::string::npos) << after.out;
}

}  // namespace
}  // namespace grapnel::testing
