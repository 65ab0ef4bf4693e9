// Runs `grapnel sim` in-process with a fresh data folder, for tests that check a whole run.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/sim_runner.h"

namespace grapnel::testing {

struct SimResult {
  int status;
  std::string out, err;
};

/// `args` are what follows `grapnel sim`; the data folder is made for this run and removed after.
inline SimResult Sim(std::vector<std::string> args) {
  static int run = 0;
  std::filesystem::path data = std::filesystem::temp_directory_path() /
                               ("grapnel_sim_" + std::to_string(::getpid()) + "_" + std::to_string(run++));
  std::filesystem::remove_all(data);
  args.insert(args.begin(), {"grapnel", "sim", "--data-dir", data.string()});
  std::vector<const char*> argv;
  for (auto& a : args) argv.push_back(a.c_str());
  CommandLine cl;
  std::string error;
  std::ostringstream out, err;
  int status = 2;
  if (ParseCommandLine(static_cast<int>(argv.size()), argv.data(), &cl, &error))
    status = RunSim(cl, out, err);
  else
    err << error;
  std::filesystem::remove_all(data);
  return {status, out.str(), err.str()};
}

}  // namespace grapnel::testing
