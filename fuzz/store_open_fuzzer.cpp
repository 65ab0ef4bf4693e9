// Fuzz target: any bytes as the store's database file. Opening never fails (a damaged file is moved
// aside and a fresh store started), and whatever store it gives keeps what is written to it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/store.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIntKey = "FuzzInt";
constexpr const char* kFloatKey = "FuzzFloat";
constexpr int kIntValue = 7;
constexpr float kFloatValue = 2.5f;

/// A folder of this process's own, emptied for each input (the store leaves its journal and
/// moved-aside files beside the database).
const fs::path& WorkFolder() {
  static const fs::path folder = fs::temp_directory_path() / ("grapnel_fuzz_store_" + std::to_string(::getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& folder = WorkFolder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = grapnel::StoreFileIn(folder.string());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  bool on_disk;
  {
    std::unique_ptr<grapnel::Store> store = grapnel::Store::Open(path);
    if (!store) std::abort();
    store->SetInt(kIntKey, kIntValue);
    store->SetFloat(kFloatKey, kFloatValue);
    if (store->GetInt(kIntKey) != kIntValue || store->GetFloat(kFloatKey) != kFloatValue) std::abort();
    store->Commit();
    on_disk = !store->path().empty();
  }
  // Written and committed to a file: opening it again reads the same.
  if (on_disk) {
    std::unique_ptr<grapnel::Store> again = grapnel::Store::Open(path);
    if (again->path() != path || again->GetInt(kIntKey) != kIntValue || again->GetFloat(kFloatKey) != kFloatValue)
      std::abort();
  }
  fs::remove_all(folder);
  return 0;
}
