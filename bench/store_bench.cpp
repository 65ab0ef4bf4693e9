// Store benchmarks: the per-frame commit on a file of a full game's keys when nothing changed, when
// one key changed, and when another store on the same file committed (the cache is reloaded).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;

/// About as many keys as a player who has finished every chapter holds.
constexpr int kKeyCount = 300;

// A temporary folder with a store file of kKeyCount keys; removed at the end.
class StoreFile {
 public:
  StoreFile() {
    std::string pattern = (fs::temp_directory_path() / "grapnel-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    path_ = StoreFileIn(dir_.string());
    auto store = Store::Open(path_);
    for (int i = 0; i < kKeyCount; ++i) store->SetInt("Key" + std::to_string(i), i);
  }
  ~StoreFile() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  fs::path dir_;
  std::string path_;
};

void BM_CommitNothingChanged(benchmark::State& state) {
  StoreFile file;
  auto store = Store::Open(file.path());
  for (auto _ : state) store->Commit();
}
BENCHMARK(BM_CommitNothingChanged);

void BM_CommitOneChangedKey(benchmark::State& state) {
  StoreFile file;
  auto store = Store::Open(file.path());
  int value = 0;
  for (auto _ : state) {
    store->SetInt("Chapter1", ++value);
    store->Commit();
  }
}
BENCHMARK(BM_CommitOneChangedKey);

// Each iteration: the other store commits one key, then ours commits nothing and reloads the cache.
void BM_CommitAfterAnotherStoreWrote(benchmark::State& state) {
  StoreFile file;
  auto ours = Store::Open(file.path());
  auto other = Store::Open(file.path());
  int value = 0;
  for (auto _ : state) {
    other->SetInt("Chapter2", ++value);
    other->Commit();
    ours->Commit();
  }
  if (ours->GetInt("Chapter2") != value) state.SkipWithError("the other store's write was not taken in");
}
BENCHMARK(BM_CommitAfterAnotherStoreWrote);

}  // namespace
}  // namespace grapnel
