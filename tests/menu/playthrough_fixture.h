// A chapter played through `grapnel sim` runs on one data folder of its own, so every level and
// the menu after them share one saved store.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/sim_harness.h"

namespace grapnel::testing {

inline const std::filesystem::path kSolutionDir =
    std::filesystem::path(GRAPNEL_TEST_DATA_DIR).parent_path() / "solutions";

class PlaythroughTest : public ::testing::Test {
 protected:
  /// A fresh data folder named after `prefix` and this process.
  void MakeDataFolder(const std::string& prefix) {
    data = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }

  /// `grapnel sim` on the shared data folder (the later --data-dir wins over the harness's own).
  nlohmann::json Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", data.string()});
    SimResult r = Sim(std::move(args));
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
  }
  /// Writes an input script into the data folder and returns its path.
  std::string Script(const std::string& name, const std::string& text) {
    const std::filesystem::path path = data / name;
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path data;
};

}  // namespace grapnel::testing
