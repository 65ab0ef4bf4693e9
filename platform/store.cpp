// Store on SQLite: a cache answers reads, a dirty set collects writes, Commit() writes them in one
// transaction and takes in what other stores on the same file wrote.
#include "platform/store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "platform/store_presence.h"
#include "platform/store_schema.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
template <typename T>
using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

// Stores `value` under `key`; false when the key already held exactly that value.
template <typename T>
bool Put(KeyMap<T>& map, std::string_view key, T value) {
  auto it = map.find(key);
  if (it == map.end()) {
    map.emplace(std::string(key), value);
    return true;
  }
  // Compare bits so that -0.0f replacing 0.0f still counts as a change.
  if constexpr (std::is_same_v<T, float>) {
    if (std::bit_cast<std::uint32_t>(it->second) == std::bit_cast<std::uint32_t>(value)) return false;
  } else {
    if (it->second == value) return false;
  }
  it->second = value;
  return true;
}

template <typename T>
T Lookup(const KeyMap<T>& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? T{} : it->second;
}

constexpr const char* kPutInt =
    "INSERT INTO ints(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kPutFloat =
    "INSERT INTO floats(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// A commit that finds the file locked this many times in a row (a few seconds of frames) says so once.
constexpr int kBusyCommitsBeforeReport = 100;
// The pause between two attempts to open a file that another process holds locked.
constexpr auto kOpenRetryPause = std::chrono::milliseconds(20);
// How often opening starts over when the file was replaced by another process meanwhile.
constexpr int kMaxOpenRounds = 3;

// How the file is opened: for writing, for reading, or for reading a write-protected file that no
// one can be changing (SQLite then needs no lock files beside it).
enum class Access { kWrite, kRead, kReadImmutable };

// How an attempt to take the file in ended.
enum class Attach { kReady, kBusy, kNeedsReadOnly, kDamaged, kForeign, kUnusable };

int Primary(int code) { return code & 0xff; }

bool IsBusy(int code) { return Primary(code) == SQLITE_BUSY || Primary(code) == SQLITE_LOCKED; }

// The file or what SQLite needs beside it cannot be written here: permissions, a read-only medium.
bool IsNotWritable(int code) {
  switch (Primary(code)) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

// The machine is short of something; the file itself may be fine.
bool IsShortage(int code) {
  int primary = Primary(code);
  return primary == SQLITE_NOMEM || primary == SQLITE_FULL || primary == SQLITE_INTERRUPT;
}

// Every store message is one line, whatever SQLite or the system put into its parts.
void Say(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  std::fprintf(stderr, "grapnel: %s\n", text.c_str());
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::status(path, ec));
}

// Which file a path names now; {0, 0} when none.
std::pair<dev_t, ino_t> FileIdentity(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {0, 0};
  return {st.st_dev, st.st_ino};
}

std::string FreeDamagedName(const std::string& path) {
  std::string name = path + ".damaged";
  for (int n = 1; Exists(name); ++n) name = path + ".damaged-" + std::to_string(n);
  return name;
}

// Why this process cannot write the store file or create SQLite's files beside it; "" when it can.
std::string NotWritableReason(const std::string& path, const std::string& folder) {
  if (Exists(path) && access(path.c_str(), W_OK) != 0)
    return std::string("the file is not writable: ") + std::strerror(errno);
  if (access(folder.c_str(), W_OK) != 0) {
    return "its folder '" + folder + "' is not writable: " + std::strerror(errno);
  }
  return "";
}

// An SQLite URI that opens `path` read-only as immutable. Every byte but unreserved ones and '/'
// is percent-encoded, so no character of the path can pass for a URI parameter.
std::string ImmutableUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri + "?mode=ro&immutable=1";
}

int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

}  // namespace

struct Store::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* put_int = nullptr;
  sqlite3_stmt* put_float = nullptr;
  sqlite3_stmt* data_version = nullptr;
  std::string path;
  bool read_only = false;
  std::unique_ptr<StorePresence> presence;
  KeyMap<int> ints;
  KeyMap<float> floats;
  // The dirty set: keys this store changed that the file does not hold yet. Only these are written,
  // so a commit never puts back an old value over another process's newer one.
  KeyMap<int> pending_ints;
  KeyMap<float> pending_floats;
  // The file's change counter when the cache last matched it; another store's commit moves it.
  std::int64_t seen_version = 0;
  int busy_wait_ms = -1;
  // Failures in a row, so that a stuck disk or lock is reported once, not every frame.
  int busy_commits = 0;
  bool failure_reported = false;

  ~Impl() { Close(); }

  void Close() {
    sqlite3_finalize(put_int);
    sqlite3_finalize(put_float);
    sqlite3_finalize(data_version);
    sqlite3_close_v2(db);
    put_int = put_float = data_version = nullptr;
    db = nullptr;
    busy_wait_ms = -1;
  }

  void SetBusyWait(int ms) {
    if (ms == busy_wait_ms) return;
    sqlite3_busy_timeout(db, ms);
    busy_wait_ms = ms;
  }

  int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  void EndTransaction() {
    if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
  }

  // Classifies a failed step; `detail` gets SQLite's words for it.
  Attach Failed(int code, Access access, std::string* detail) {
    *detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (db) EndTransaction();
    if (IsBusy(code)) return Attach::kBusy;
    if (IsNotWritable(code)) return access == Access::kWrite ? Attach::kNeedsReadOnly : Attach::kUnusable;
    if (IsShortage(code)) return Attach::kUnusable;
    return Attach::kDamaged;
  }

  // Opens `file` (":memory:" for none), checks that it is sound and ours, sets it up and loads it
  // into the cache. Waits up to `wait_ms` for locks. Anything but kReady leaves nothing open.
  Attach Connect(const std::string& file, Access access, int wait_ms, std::string* detail) {
    Close();
    ints.clear();
    floats.clear();
    read_only = access != Access::kWrite;
    int flags = access == Access::kWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (access == Access::kReadImmutable) flags |= SQLITE_OPEN_URI;
    const std::string name = access == Access::kReadImmutable ? ImmutableUri(file) : file;
    int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    Attach result = code == SQLITE_OK ? SetUp(access, wait_ms, detail) : Failed(code, access, detail);
    if (result != Attach::kReady) {
      Close();
      ints.clear();
      floats.clear();
    }
    return result;
  }

  Attach SetUp(Access access, int wait_ms, std::string* detail) {
    SetBusyWait(wait_ms);
    if (access == Access::kWrite && sqlite3_db_readonly(db, "main") == 1) {
      *detail = "SQLite could open it for reading only";
      return Attach::kNeedsReadOnly;
    }
    bool sound = false;
    int code = CheckIntegrity(&sound, detail);
    if (code != SQLITE_OK) return Failed(code, access, detail);
    if (!sound) return Attach::kDamaged;

    // Look before changing anything: a file that is not ours must stay exactly as it is.
    StoreFileInspection look;
    if ((code = Exec("BEGIN")) != SQLITE_OK || (code = InspectStoreFile(db, &look)) != SQLITE_OK)
      return Failed(code, access, detail);
    if (look.kind == StoreFileKind::kForeign) {
      EndTransaction();
      *detail = look.why;
      return Attach::kForeign;
    }
    if (access == Access::kWrite) {
      EndTransaction();
      // WAL with NORMAL sync: a committed write survives the process dying; a power cut may lose
      // the last commits but never leaves a broken file. Commits stay cheap enough for a frame, and
      // readers in other processes never block a writer.
      if ((code = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK ||
          (code = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK)
        return Failed(code, access, detail);
      // Under the write lock, look again: another copy of the game may have set the file up meanwhile.
      if ((code = Exec("BEGIN IMMEDIATE")) != SQLITE_OK || (code = InspectStoreFile(db, &look)) != SQLITE_OK)
        return Failed(code, access, detail);
      if (look.kind == StoreFileKind::kForeign) {
        EndTransaction();
        *detail = look.why;
        return Attach::kForeign;
      }
      if (look.kind != StoreFileKind::kOurs && (code = SetUpStoreFile(db)) != SQLITE_OK)
        return Failed(code, access, detail);
    }
    if ((code = Load(&ints, &floats)) != SQLITE_OK || (code = Exec("COMMIT")) != SQLITE_OK)
      return Failed(code, access, detail);
    if (access == Access::kWrite &&
        ((code = sqlite3_prepare_v3(db, kPutInt, -1, SQLITE_PREPARE_PERSISTENT, &put_int, nullptr)) != SQLITE_OK ||
         (code = sqlite3_prepare_v3(db, kPutFloat, -1, SQLITE_PREPARE_PERSISTENT, &put_float, nullptr)) != SQLITE_OK))
      return Failed(code, access, detail);
    if ((code = sqlite3_prepare_v3(db, "PRAGMA data_version", -1, SQLITE_PREPARE_PERSISTENT, &data_version, nullptr)) !=
            SQLITE_OK ||
        (code = ReadDataVersion(&seen_version)) != SQLITE_OK)
      return Failed(code, access, detail);
    SetBusyWait(kCommitWaitMs);
    return Attach::kReady;
  }

  // Runs SQLite's quick check; when it finds the file broken, `sound` is false and `detail` says why.
  int CheckIntegrity(bool* sound, std::string* detail) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(check);
    std::string verdict;
    if (code == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      verdict = text ? text : "";
    }
    sqlite3_finalize(check);
    if (code != SQLITE_ROW) return code;
    *sound = verdict == "ok";
    if (!*sound) *detail = "integrity check failed: " + verdict;
    return SQLITE_OK;
  }

  int ReadDataVersion(std::int64_t* version) {
    int code = sqlite3_step(data_version);
    if (code == SQLITE_ROW) {
      *version = sqlite3_column_int64(data_version, 0);
      code = SQLITE_OK;
    }
    sqlite3_reset(data_version);
    return code;
  }

  bool HasTable(const char* name) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1", -1, &stmt, nullptr) !=
        SQLITE_OK)
      return false;
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
  }

  // Runs `sql` and hands each row's key (column 0) and statement to `row`.
  template <typename Row>
  int ForEachRow(const char* sql, Row row) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      row(std::move(key), stmt);
    }
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE ? SQLITE_OK : code;
  }

  // Reads both tables; a table that a read-only file lacks reads as empty.
  int Load(KeyMap<int>* int_values, KeyMap<float>* float_values) {
    int code = SQLITE_OK;
    if (!read_only || HasTable("ints")) {
      code = ForEachRow("SELECT key, value FROM ints", [&](std::string key, sqlite3_stmt* stmt) {
        // The file may have been edited by hand: keep values within int range.
        std::int64_t v = sqlite3_column_int64(stmt, 1);
        v = std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        (*int_values)[std::move(key)] = static_cast<int>(v);
      });
    }
    if (code == SQLITE_OK && (!read_only || HasTable("floats"))) {
      code = ForEachRow("SELECT key, value FROM floats", [&](std::string key, sqlite3_stmt* stmt) {
        (*float_values)[std::move(key)] = static_cast<float>(sqlite3_column_double(stmt, 1));
      });
    }
    return code;
  }

  // Binds and runs one upsert; the statement is reset for its next use either way.
  int Run(sqlite3_stmt* stmt, const std::string& key, auto bind_value) {
    int code = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (code == SQLITE_OK) code = bind_value();
    if (code == SQLITE_OK) code = sqlite3_step(stmt) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return code;
  }

  // Writes the dirty set in one transaction; on failure `error` gets SQLite's words, taken before
  // the rollback can replace them.
  int WritePending(std::string* error) {
    int code = Exec("BEGIN IMMEDIATE");
    for (auto it = pending_ints.begin(); code == SQLITE_OK && it != pending_ints.end(); ++it)
      code = Run(put_int, it->first, [&] { return sqlite3_bind_int(put_int, 2, it->second); });
    for (auto it = pending_floats.begin(); code == SQLITE_OK && it != pending_floats.end(); ++it)
      code = Run(put_float, it->first, [&] { return sqlite3_bind_double(put_float, 2, it->second); });
    if (code == SQLITE_OK) code = Exec("COMMIT");
    if (code != SQLITE_OK) {
      *error = sqlite3_errmsg(db);
      EndTransaction();
    }
    return code;
  }

  // Takes in what other stores committed since the cache last matched the file. This store's own
  // unsaved changes stay on top, so a read never goes back on a write of this process.
  void Refresh() {
    std::int64_t version = 0;
    if (!data_version || ReadDataVersion(&version) != SQLITE_OK || version == seen_version) return;
    KeyMap<int> file_ints;
    KeyMap<float> file_floats;
    if (Exec("BEGIN") != SQLITE_OK) return;
    int code = Load(&file_ints, &file_floats);
    EndTransaction();
    if (code != SQLITE_OK) return;  // busy or failing: try again at the next commit
    for (const auto& [key, value] : pending_ints) file_ints[key] = value;
    for (const auto& [key, value] : pending_floats) file_floats[key] = value;
    ints.swap(file_ints);
    floats.swap(file_floats);
    seen_version = version;
  }

  // Returns false when changes are left unsaved.
  bool Commit(int wait_ms, bool refresh) {
    if (!db) return true;
    bool saved = true;
    if (!read_only && (!pending_ints.empty() || !pending_floats.empty())) {
      SetBusyWait(wait_ms);
      std::string error;
      int code = WritePending(&error);
      if (code == SQLITE_OK) {
        pending_ints.clear();
        pending_floats.clear();
        busy_commits = 0;
        failure_reported = false;
      } else {
        saved = false;
        Report(code, error);
      }
    }
    if (refresh) Refresh();
    return saved;
  }

  void Report(int code, const std::string& error) {
    const std::string where = path.empty() ? std::string(":memory:") : path;
    if (IsBusy(code)) {
      if (++busy_commits == kBusyCommitsBeforeReport) {
        Say("saved data file '" + where + "' is held locked by another program (" + error +
            "); changes are kept and saved once it lets go");
      }
    } else if (!failure_reported) {
      failure_reported = true;
      Say("cannot write saved data to '" + where + "' (" + error + "); will retry");
    }
  }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() {
  Impl& s = *impl_;
  if (!s.Commit(kFinalCommitWaitMs, /*refresh=*/false)) {
    Say("the last changes could not be saved to '" + (s.path.empty() ? std::string(":memory:") : s.path) + "'");
  }
}

std::unique_ptr<Store> Store::InMemory() {
  auto impl = std::make_unique<Impl>();
  std::string ignored;
  impl->Connect(":memory:", Access::kWrite, 0, &ignored);
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::unique_ptr<Store> Store::Open(const std::string& path) {
  std::unique_ptr<Store> store(new Store(std::make_unique<Impl>()));
  Impl& s = *store->impl_;
  const std::string file = "saved data file '" + path + "'";
  auto in_memory = [&](const std::string& why) {
    Say(why + "; progress is kept in memory for this run only");
    std::string ignored;
    s.Connect(":memory:", Access::kWrite, 0, &ignored);
    s.path.clear();
    return std::move(store);
  };

  std::string folder = fs::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  s.presence = std::make_unique<StorePresence>(path);

  // Another copy of the game may be setting the file up or committing: wait for it, within a bound.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kOpenWaitMs);
  auto attach = [&](Access access, std::string* detail) {
    for (;;) {
      const int left = MillisecondsUntil(deadline);
      Attach result = s.Connect(path, access, left, detail);
      if (result != Attach::kBusy || left == 0) return result;
      std::this_thread::sleep_for(kOpenRetryPause);
    }
  };

  for (int round = 1;; ++round) {
    const auto identity = FileIdentity(path);
    const bool exists = Exists(path);
    std::string detail;
    Attach result = Attach::kDamaged;
    std::string read_only_reason;
    if (exists && !IsRegularFile(path)) {
      detail = "it is not a regular file";
    } else {
      read_only_reason = NotWritableReason(path, folder);
      if (!exists && !read_only_reason.empty())
        return in_memory("cannot create " + file + " (" + read_only_reason + ")");
      result = attach(read_only_reason.empty() ? Access::kWrite : Access::kRead, &detail);
      if (result == Attach::kNeedsReadOnly && exists) {
        read_only_reason = detail;
        result = attach(Access::kRead, &detail);
      }
      // A clean WAL file in a folder where SQLite cannot make its index file beside it: with no
      // log waiting to be replayed, the file alone holds everything and can be read as immutable.
      if (result == Attach::kUnusable && !read_only_reason.empty() && !Exists(path + "-wal")) {
        result = attach(Access::kReadImmutable, &detail);
      }
    }

    switch (result) {
      case Attach::kReady:
        s.path = path;
        if (s.read_only) {
          Say(file + " is read-only (" + read_only_reason +
              "); progress is loaded, but changes in this run cannot be saved");
        }
        return store;
      case Attach::kBusy:
        return in_memory(file + " stayed locked by another program for " + std::to_string(kOpenWaitMs / 1000) + " s (" +
                         detail + ")");
      case Attach::kNeedsReadOnly:
      case Attach::kUnusable:
        return in_memory("cannot use " + file + " (" + detail + ")");
      case Attach::kDamaged:
      case Attach::kForeign:
        break;
    }

    // Another copy of the game may have moved the file aside and started a fresh one meanwhile.
    if (FileIdentity(path) != identity && round < kMaxOpenRounds) continue;
    const std::string what = result == Attach::kForeign ? " is not a store of this game (" + detail + ")"
                                                        : " is damaged or unreadable (" + detail + ")";
    const std::string aside = FreeDamagedName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
      return in_memory(file + what + " and cannot be moved to '" + aside + "' (" + std::strerror(errno) + ")");
    }
    // A journal left beside the file belongs to it; a fresh file must not pick it up.
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::rename((path + "-journal").c_str(), (aside + "-journal").c_str());
    std::remove((path + "-shm").c_str());

    std::string error;
    if (attach(Access::kWrite, &error) != Attach::kReady) {
      return in_memory(file + what + "; moved it to '" + aside + "' but cannot start a fresh one (" + error + ")");
    }
    s.path = path;
    Say(file + what + "; moved it to '" + aside + "' and started a fresh store");
    return store;
  }
}

int Store::GetInt(std::string_view key) const { return Lookup(impl_->ints, key); }

float Store::GetFloat(std::string_view key) const { return Lookup(impl_->floats, key); }

void Store::SetInt(std::string_view key, int value) {
  if (Put(impl_->ints, key, value)) impl_->pending_ints[std::string(key)] = value;
}

void Store::SetFloat(std::string_view key, float value) {
  // SQLite would store NaN as NULL; keep cache and file in agreement instead.
  if (std::isnan(value)) value = 0.0f;
  if (Put(impl_->floats, key, value)) impl_->pending_floats[std::string(key)] = value;
}

void Store::Commit() { impl_->Commit(kCommitWaitMs, /*refresh=*/true); }

const std::string& Store::path() const { return impl_->path; }

bool Store::read_only() const { return impl_->read_only; }

bool Store::shared_with_another_process() const { return impl_->presence && impl_->presence->others_present(); }

std::string DefaultDataDir() {
  // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base-directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "grapnel").string();
  std::string home;
  if (const char* env = std::getenv("HOME"); env && *env) {
    home = env;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
    home = pw->pw_dir;
  } else {
    home = ".";
  }
  return (fs::path(home) / ".local" / "share" / "grapnel").string();
}

std::string StoreFileIn(const std::string& data_dir) { return (fs::path(data_dir) / "grapnel.db").string(); }

}  // namespace grapnel
