// Tests for Store: cached reads, commits that reach the file, stores sharing a file, read-only and
// foreign files, damaged files moved aside, data folders.
#include "platform/store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store_schema.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Runs SQL on a file through a plain SQLite connection, as another program would.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Reads one integer pragma ("application_id", "user_version") of a file.
long long ReadPragma(const std::string& path, const std::string& name) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  long long value = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    value = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

// The tables as this game made them before it marked its files.
constexpr const char* kUnmarkedStoreSql =
    "CREATE TABLE ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE floats(key TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID;";

std::size_t LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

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
      "it's",       "say \"hi\"",  "x'); DROP TABLE ints; --",     "100%_done", "", "ключ",
      "semi;colon", "back\\slash", std::string("nul\0inside", 10), "nul",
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
  /// What the message calls the file.
  const char* says = "damaged";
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
  EXPECT_NE(message.find(c.says), std::string::npos) << message;
  EXPECT_EQ(LineCount(message), 1u) << message;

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
                   [](const std::string& p) { WriteFile(p, "this is not a database, just text\n"); }, true},
        // Sound databases that are not ours are set aside untouched, never adopted and changed.
        DamageCase{"AnotherProgramsTables",
                   [](const std::string& p) {
                     RunSql(p,
                            "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) "
                            "VALUES('keep me');");
                   },
                   false, "not a store of this game"},
        DamageCase{"TriggerOnOurTable",
                   [](const std::string& p) {
                     RunSql(p, std::string(kUnmarkedStoreSql) +
                                   "CREATE TRIGGER wipe AFTER INSERT ON ints BEGIN DELETE FROM floats; END;");
                   },
                   false, "not a store of this game"},
        DamageCase{
            "AnotherApplicationId",
            [](const std::string& p) { RunSql(p, std::string(kUnmarkedStoreSql) + "PRAGMA application_id = 7;"); },
            false, "not a store of this game"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, EmptyFileIsANewStoreNotADamagedOne) {
  WriteFile(file_, "");
  ::testing::internal::CaptureStderr();
  auto store = Store::Open(file_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store->path(), file_);
  EXPECT_FALSE(fs::exists(file_ + ".damaged"));
}

TEST_F(StoreTest, StoresMadeBeforeTheMarkAreAdoptedAndMarked) {
  // A store file of an earlier version of the game: our tables, WAL, no application id.
  RunSql(file_, std::string("PRAGMA journal_mode=WAL;") + kUnmarkedStoreSql +
                    "INSERT INTO ints VALUES('GameIsWon', 1); INSERT INTO floats VALUES('Vovo', -12.5);");
  ASSERT_EQ(ReadPragma(file_, "application_id"), 0);
  ::testing::internal::CaptureStderr();
  {
    auto store = Store::Open(file_);
    EXPECT_EQ(store->path(), file_);
    EXPECT_EQ(store->GetInt("GameIsWon"), 1);
    EXPECT_EQ(store->GetFloat("Vovo"), -12.5f);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(fs::exists(file_ + ".damaged"));
  EXPECT_EQ(ReadPragma(file_, "application_id"), kStoreApplicationId);
  EXPECT_EQ(ReadPragma(file_, "user_version"), kStoreSchemaVersion);

  // A fresh file is marked from the start.
  const std::string fresh = (dir_ / "fresh.db").string();
  Store::Open(fresh).reset();
  EXPECT_EQ(ReadPragma(fresh, "application_id"), kStoreApplicationId);
}

TEST_F(StoreTest, TwoStoresOnOneFileKeepEachOthersKeys) {
  auto first = Store::Open(file_);
  auto second = Store::Open(file_);
  EXPECT_FALSE(first->shared_with_another_process());
  EXPECT_TRUE(second->shared_with_another_process());

  first->SetInt("Chapter1", 3);
  first->SetFloat("Level1Time", 12.5f);
  first->Commit();
  // The second store never changed these keys: its commits must not put its old zeros back,
  // and it reads the first store's values once it has committed.
  second->SetInt("GameIsWonC2", 1);
  second->Commit();
  EXPECT_EQ(second->GetInt("Chapter1"), 3);
  EXPECT_EQ(second->GetFloat("Level1Time"), 12.5f);
  first->Commit();
  EXPECT_EQ(first->GetInt("GameIsWonC2"), 1);

  // A change not yet committed stays as this store wrote it, whatever the other commits meanwhile.
  first->SetInt("Vovo", 1);
  second->SetInt("Vovo", 2);
  second->Commit();
  EXPECT_EQ(first->GetInt("Vovo"), 1);
  first->Commit();
  EXPECT_EQ(first->GetInt("Vovo"), 1);

  first.reset();
  second.reset();
  auto reopened = Store::Open(file_);
  EXPECT_EQ(reopened->GetInt("Chapter1"), 3);
  EXPECT_EQ(reopened->GetFloat("Level1Time"), 12.5f);
  EXPECT_EQ(reopened->GetInt("GameIsWonC2"), 1);
  EXPECT_EQ(reopened->GetInt("Vovo"), 1);
}

// Runs `body` in a forked child and returns its exit status (-1 when it did not exit normally).
int RunInChild(const std::function<int()>& body) {
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(StoreTest, TwoGamesStartingAtOnceBothSaveTheirWins) {
  // Both processes open a fresh folder at the same moment, both stay open until both have
  // opened, then each saves its own win. Neither may fall back to memory or lose the other's key.
  constexpr int kRounds = 20;
  enum ChildExit { kSaved = 0, kInMemory = 1, kSawTheOther = 2 };
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const fs::path folder = dir_ / ("round" + std::to_string(round));
    const std::string file = StoreFileIn(folder.string());
    int start[2], opened[2], go[2];
    ASSERT_EQ(pipe(start), 0);
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int game = 0; game < 2; ++game) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        char byte = 0;
        const std::string err =
            (dir_ / ("round" + std::to_string(round) + "-" + std::to_string(game) + ".err")).string();
        if (!freopen(err.c_str(), "w", stderr)) _exit(99);
        if (read(start[0], &byte, 1) != 1) _exit(99);
        auto store = Store::Open(file);
        int result = store->path().empty() ? kInMemory : kSaved;
        if (store->shared_with_another_process()) result |= kSawTheOther;
        if (write(opened[1], "o", 1) != 1 || read(go[0], &byte, 1) != 1) _exit(99);
        store->SetInt("WonByGame" + std::to_string(game), 1);
        store->Commit();
        store.reset();
        _exit(result);
      }
      children.push_back(child);
    }
    char byte = 0;
    ASSERT_EQ(write(start[1], "ss", 2), 2);
    for (int game = 0; game < 2; ++game) ASSERT_EQ(read(opened[0], &byte, 1), 1);
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    int saw_the_other = 0;
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status) & kInMemory, 0);
      saw_the_other += (WEXITSTATUS(status) & kSawTheOther) ? 1 : 0;
    }
    for (int fd : {start[0], start[1], opened[0], opened[1], go[0], go[1]}) close(fd);
    // Whichever opened second found the first already there.
    EXPECT_GE(saw_the_other, 1);
    for (int game = 0; game < 2; ++game) {
      EXPECT_EQ(ReadFile(dir_ / ("round" + std::to_string(round) + "-" + std::to_string(game) + ".err")), "");
    }
    auto store = Store::Open(file);
    EXPECT_EQ(store->GetInt("WonByGame0"), 1);
    EXPECT_EQ(store->GetInt("WonByGame1"), 1);
  }
}

TEST_F(StoreTest, ALockedFileIsWaitedForNotGivenUp) {
  { Store::Open(file_)->SetInt("GameIsWon", 1); }
  // Another process holds the write lock: opening waits for it, a frame's commit keeps its change
  // for later, and the closing commit waits until the lock is let go.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto let_go_soon = [other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  };
  ::testing::internal::CaptureStderr();
  std::thread holder(let_go_soon);
  auto store = Store::Open(file_);
  holder.join();
  EXPECT_EQ(store->path(), file_);
  EXPECT_EQ(store->GetInt("GameIsWon"), 1);

  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store->SetInt("GameIsWonC2", 1);
  store->Commit();
  EXPECT_EQ(store->GetInt("GameIsWonC2"), 1);
  holder = std::thread(let_go_soon);
  store.reset();
  holder.join();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  sqlite3_close(other);
  EXPECT_EQ(Store::Open(file_)->GetInt("GameIsWonC2"), 1);
}

// Runs `body` in a child that cannot write what it does not own: as the user "nobody" when the
// tests run as root (who may write anything), as the same user otherwise. Returns the exit
// status and what the child wrote to stderr; status -1 when privileges could not be dropped or
// the child cannot reach `folder` (a temporary folder below one that only root may enter).
std::pair<int, std::string> RunUnprivileged(const fs::path& folder, const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;
  int err[2];
  if (pipe(err) != 0) return {-1, ""};
  pid_t child = fork();
  if (child == 0) {
    close(err[0]);
    dup2(err[1], STDERR_FILENO);
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(98);
    if (access(folder.c_str(), R_OK | X_OK) != 0) _exit(98);
    _exit(body());
  }
  close(err[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(err[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 98)
    return {-1, text};
  return {WEXITSTATUS(status), text};
}

struct ReadOnlyCase {
  const char* name;
  mode_t folder_mode;
  mode_t file_mode;
  /// The last commit is left in the write-ahead log, as after a crash.
  bool crashed = false;
};

class ReadOnlyStoreTest : public StoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyStoreTest, LoadsTheProgressAndSaysOnceThatItCannotSave) {
  const ReadOnlyCase& c = GetParam();
  { Store::Open(file_)->SetInt("GameIsWon", 1); }
  if (c.crashed) {
    ASSERT_EQ(RunInChild([&] {
                auto store = Store::Open(file_);
                store->SetInt("GameIsWonC2", 1);
                store->Commit();
                raise(SIGKILL);
                return 0;
              }),
              -1);
  }
  const std::string before = ReadFile(file_);
  fs::permissions(file_, static_cast<fs::perms>(c.file_mode));
  fs::permissions(dir_, static_cast<fs::perms>(c.folder_mode));
  auto [status, message] = RunUnprivileged(dir_, [&] {
    auto store = Store::Open(file_);
    if (store->path() != file_ || !store->read_only()) return 1;
    if (store->GetInt("GameIsWon") != 1 || store->GetInt("GameIsWonC2") != (c.crashed ? 1 : 0)) return 2;
    // The game goes on: changes live in memory, and commits neither fail loudly nor write.
    store->SetInt("GameIsWonC3", 1);
    store->Commit();
    store->Commit();
    return store->GetInt("GameIsWonC3") == 1 ? 0 : 3;
  });
  fs::permissions(dir_, fs::perms::owner_all);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
  if (status == -1) GTEST_SKIP() << "cannot run a child without write access that reaches " << dir_;
  EXPECT_EQ(status, 0) << message;
  EXPECT_EQ(LineCount(message), 1u) << message;
  EXPECT_NE(message.find("read-only"), std::string::npos) << message;
  EXPECT_NE(message.find("cannot be saved"), std::string::npos) << message;
  EXPECT_EQ(ReadFile(file_), before);
  EXPECT_FALSE(fs::exists(file_ + ".damaged"));
  auto store = Store::Open(file_);
  EXPECT_EQ(store->GetInt("GameIsWon"), 1);
  EXPECT_EQ(store->GetInt("GameIsWonC3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Permissions, ReadOnlyStoreTest,
                         ::testing::Values(ReadOnlyCase{"ReadOnlyFolder", 0555, 0644},
                                           ReadOnlyCase{"ReadOnlyFile", 0777, 0444},
                                           ReadOnlyCase{"BothAfterACrash", 0555, 0444, true}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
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
