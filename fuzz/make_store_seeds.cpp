// Makes the store fuzzer's seeds: database files as the game writes them, one fresh, one holding
// ints and floats of every sort, and one left by playing from the first scene into level 2.
//   fuzz_store_seeds OUT_DIR INPUT_FILE
#include <filesystem>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/sim_runner.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

/// Moves the store file of `data_dir` to OUT_DIR/NAME.db.
void Keep(const fs::path& data_dir, const fs::path& out, const std::string& name) {
  fs::rename(grapnel::StoreFileIn(data_dir.string()), out / (name + ".db"));
  fs::remove_all(data_dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fuzz_store_seeds OUT_DIR INPUT_FILE\n";
    return 2;
  }
  const fs::path out = argv[1];
  fs::remove_all(out);
  fs::create_directories(out);
  const fs::path work = out / "work";

  grapnel::Store::Open(grapnel::StoreFileIn(work.string()))->Commit();
  Keep(work, out, "fresh");

  {
    auto store = grapnel::Store::Open(grapnel::StoreFileIn(work.string()));
    store->SetInt("Chapter1Level", 3);
    store->SetInt("Negative", -12);
    store->SetInt("Largest", std::numeric_limits<int>::max());
    store->SetFloat("C1L1Time", 12.75f);
    store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("Huge", std::numeric_limits<float>::infinity());
    store->SetInt("\xc3\xa9t\xc3\xa9 key with spaces", 1);
  }
  Keep(work, out, "keys");

  const char* args[] = {"grapnel", "sim", "--data-dir", work.c_str(), "--input", argv[2], "--until-scene", "C1Level2",
                        "--seconds", "60"};
  grapnel::CommandLine cl;
  std::string error;
  if (!grapnel::ParseCommandLine(static_cast<int>(std::size(args)), args, &cl, &error)) {
    std::cerr << "fuzz_store_seeds: " << error << "\n";
    return 2;
  }
  std::ostringstream dump;
  if (int status = grapnel::RunSim(cl, dump, std::cerr); status != 0) return status;
  Keep(work, out, "played");
  return 0;
}
