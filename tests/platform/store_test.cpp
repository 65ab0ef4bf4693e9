// Tests for Store: cached reads, commits that reach the file, damaged files moved aside, data folders.
#include "platform/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace grapnel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "grapnel-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = (dir_ / "grapnel.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  std::string file_;
};

TEST_F(StoreTest, MissingKeysReadZeroAndWritesAreVisibleAtOnce) {
  auto store = Store::InMemory();
  EXPECT_TRUE(store->path().empty());
  EXPECT_EQ(store->GetInt("best_time"), 0);
  EXPECT_EQ(store->GetFloat("volume"), 0.0f);

  store->SetInt("best_time", 42);
  store->SetFloat("volume", 0.75f);
  EXPECT_EQ(store->GetInt("best_time"), 42);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  store->SetInt("best_time", 7);
  EXPECT_EQ(store->GetInt("best_time"), 7);

  // Ints and floats are separate: the same name in the other type still reads 0.
  EXPECT_EQ(store->GetFloat("best_time"), 0.0f);
  EXPECT_EQ(store->GetInt("volume"), 0);
  store->Commit();
  EXPECT_EQ(store->GetInt("best_time"), 7);
}

TEST_F(StoreTest, ValuesSurviveReopening) {
  std::string nested = (dir_ / "a" / "b" / "grapnel.db").string();
  {
    auto store = Store::Open(nested);
    EXPECT_EQ(store->path(), nested);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetInt("shared", 3);
    store->SetFloat("shared", -2.5f);
    store->SetFloat("tiny", 1e-42f);
    store->SetFloat("inf", INFINITY);
    store->SetFloat("nan", NAN);
    store->Commit();
    // Changed after the commit: the destructor must write this one.
    store->SetInt("max", INT_MAX - 1);
  }
  auto store = Store::Open(nested);
  EXPECT_EQ(store->path(), nested);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX - 1);
  EXPECT_EQ(store->GetInt("shared"), 3);
  EXPECT_EQ(store->GetFloat("shared"), -2.5f);
  EXPECT_EQ(store->GetFloat("tiny"), 1e-42f);
  EXPECT_EQ(store->GetFloat("inf"), INFINITY);
  EXPECT_EQ(store->GetFloat("nan"), 0.0f);
  EXPECT_EQ(store->GetInt("never"), 0);
}

TEST_F(StoreTest, CommittedWriteSurvivesTheProcessBeingKilled) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = Store::Open(file_);
    store->SetInt("checkpoint", 12);
    store->SetFloat("health", 0.5f);
    store->Commit();
    store->SetInt("uncommitted", 1);
    raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = Store::Open(file_);
  EXPECT_EQ(store->GetInt("checkpoint"), 12);
  EXPECT_EQ(store->GetFloat("health"), 0.5f);
  EXPECT_EQ(store->GetInt("uncommitted"), 0);
}

TEST_F(StoreTest, KeysAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "it's",       "say \"hi\"",  "x'); DROP TABLE ints; --", "100%_done", "", "ключ",
      "semi;colon", "back\\slash", std::string("nul\0inside", 10),   "nul",
  };
  {
    auto store = Store::Open(file_);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      store->SetInt(keys[i], static_cast<int>(i) + 1);
      store->SetFloat(keys[i], static_cast<float>(i) + 0.5f);
    }
  }
  auto store = Store::Open(file_);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int>(i) + 1);
    EXPECT_EQ(store->GetFloat(keys[i]), static_cast<float>(i) + 0.5f);
  }
}

// Makes a real store file big enough to span many pages, then cuts it in half.
void WriteTruncatedStore(const std::string& path) {
  {
    auto store = Store::Open(path);
    for (int i = 0; i < 3000; ++i) store->SetInt("level_" + std::to_string(i) + "_best_time", i);
  }
  fs::resize_file(path, fs::file_size(path) / 2);
}

struct DamageCase {
  const char* name;
  void (*make)(const std::string& path);
  bool earlier_damaged_file;
};

class DamagedStoreTest : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreStarts) {
  const DamageCase& c = GetParam();
  const std::string first_aside = file_ + ".damaged";
  if (c.earlier_damaged_file) WriteFile(first_aside, "older");
  c.make(file_);
  const bool is_dir = fs::is_directory(file_);
  const std::string original = is_dir ? "" : ReadFile(file_);

  ::testing::internal::CaptureStderr();
  auto store = Store::Open(file_);
  const std::string message = ::testing::internal::GetCapturedStderr();

  const std::string aside = c.earlier_damaged_file ? file_ + ".damaged-1" : first_aside;
  EXPECT_EQ(store->path(), file_);
  ASSERT_TRUE(fs::exists(aside));
  if (!is_dir) {
    EXPECT_EQ(ReadFile(aside), original);
  }
  if (c.earlier_damaged_file) {
    EXPECT_EQ(ReadFile(first_aside), "older");
  }
  EXPECT_NE(message.find("'" + file_ + "'"), std::string::npos) << message;
  EXPECT_NE(message.find("'" + aside + "'"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

  EXPECT_EQ(store->GetInt("level_1_best_time"), 0);
  store->SetInt("fresh", 5);
  store.reset();
  EXPECT_EQ(Store::Open(file_)->GetInt("fresh"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreTest,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const std::string& p) {
                     std::string bytes(4096, '\0');
                     for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 % 251);
                     WriteFile(p, bytes);
                   },
                   false},
        DamageCase{"TruncatedDatabase", WriteTruncatedStore, false},
        DamageCase{"NotAFileAtAll", [](const std::string& p) { fs::create_directory(p); }, false},
        DamageCase{"EarlierDamagedFileKept",
                   [](const std::string& p) { WriteFile(p, "this is not a database, just text\n"); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, EmptyFileIsANewStoreNotADamagedOne) {
  WriteFile(file_, "");
  ::testing::internal::CaptureStderr();
  auto store = Store::Open(file_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store->path(), file_);
  EXPECT_FALSE(fs::exists(file_ + ".damaged"));
}

TEST_F(StoreTest, UnusableFolderFallsBackToMemory) {
  // A plain file where the folder should be: nothing can be created below it.
  WriteFile(dir_ / "blocked", "x");
  ::testing::internal::CaptureStderr();
  auto store = Store::Open((dir_ / "blocked" / "grapnel.db").string());
  const std::string message = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(store->path().empty());
  EXPECT_NE(message.find("memory"), std::string::npos) << message;
  store->SetInt("still_works", 1);
  store->Commit();
  EXPECT_EQ(store->GetInt("still_works"), 1);
  EXPECT_EQ(ReadFile(dir_ / "blocked"), "x");
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataDirTest, FollowsXdgDataHome) {
  ScopedEnv home("HOME", "/home/player");
  struct Case {
    const char* xdg;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/grapnel"},
      {"/data/xdg/", "/data/xdg/grapnel"},
      {nullptr, "/home/player/.local/share/grapnel"},
      {"", "/home/player/.local/share/grapnel"},
      {"relative/dir", "/home/player/.local/share/grapnel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DefaultDataDir(), c.expected);
  }
  EXPECT_EQ(StoreFileIn("/data/xdg/grapnel"), "/data/xdg/grapnel/grapnel.db");
}

}  // namespace
}  // namespace grapnel
