// Store on SQLite: a cache answers reads, a pending set collects writes, Commit() writes them in one transaction.
#include "platform/store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <type_traits>
#include <unordered_map>

namespace grapnel {
namespace {

namespace fs = std::filesystem;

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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS floats(key TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID;";
constexpr const char* kPutInt =
    "INSERT INTO ints(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kPutFloat =
    "INSERT INTO floats(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Codes that say the file is in use or the machine is short of something, not that the file is bad.
bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string FreeDamagedName(const std::string& path) {
  std::string name = path + ".damaged";
  for (int n = 1; Exists(name); ++n) name = path + ".damaged-" + std::to_string(n);
  return name;
}

}  // namespace

struct Store::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* put_int = nullptr;
  sqlite3_stmt* put_float = nullptr;
  std::string path;
  KeyMap<int> ints;
  KeyMap<float> floats;
  KeyMap<int> pending_ints;
  KeyMap<float> pending_floats;
  // Set after a failed Commit so a stuck disk is reported once, not every frame.
  bool commit_failing = false;

  ~Impl() { Close(); }

  void Close() {
    sqlite3_finalize(put_int);
    sqlite3_finalize(put_float);
    sqlite3_close_v2(db);
    put_int = put_float = nullptr;
    db = nullptr;
  }

  // Opens `file` (":memory:" for none), checks it, makes the tables and loads them into the cache.
  // On failure returns the SQLite code, fills `error` and leaves nothing open.
  int Connect(const std::string& file, std::string* error) {
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code == SQLITE_OK) code = Prepare(error);
    else *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    if (code != SQLITE_OK) {
      Close();
      ints.clear();
      floats.clear();
    }
    return code;
  }

  int Fail(std::string* error) {
    *error = sqlite3_errmsg(db);
    int code = sqlite3_errcode(db);
    return code == SQLITE_OK ? SQLITE_ERROR : code;
  }

  int Prepare(std::string* error) {
    // Waiting a little at start-up is fine; per-frame commits must not wait (see below).
    sqlite3_busy_timeout(db, 2000);
    // WAL with NORMAL sync: a committed write survives the process dying; a power cut may lose the
    // last commits but never leaves a broken file. Commits stay cheap enough for a frame.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      return Fail(error);
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) return Fail(error);
    int step = sqlite3_step(check);
    std::string verdict = step == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
    sqlite3_finalize(check);
    if (step != SQLITE_ROW) return Fail(error);
    if (verdict != "ok") {
      *error = "integrity check failed: " + verdict;
      return SQLITE_CORRUPT;
    }
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) return Fail(error);
    if (!LoadInts() || !LoadFloats()) return Fail(error);
    if (sqlite3_prepare_v3(db, kPutInt, -1, SQLITE_PREPARE_PERSISTENT, &put_int, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db, kPutFloat, -1, SQLITE_PREPARE_PERSISTENT, &put_float, nullptr) != SQLITE_OK)
      return Fail(error);
    sqlite3_busy_timeout(db, 0);
    return SQLITE_OK;
  }

  // Runs `sql` and hands each row's key (column 0) and statement to `row`; false on any error.
  template <typename Row>
  bool ForEachRow(const char* sql, Row row) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      row(std::move(key), stmt);
    }
    sqlite3_finalize(stmt);
    return step == SQLITE_DONE;
  }

  bool LoadInts() {
    return ForEachRow("SELECT key, value FROM ints", [this](std::string key, sqlite3_stmt* stmt) {
      // The file may have been edited by hand: keep values within int range.
      std::int64_t v = sqlite3_column_int64(stmt, 1);
      v = std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      ints[std::move(key)] = static_cast<int>(v);
    });
  }

  bool LoadFloats() {
    return ForEachRow("SELECT key, value FROM floats", [this](std::string key, sqlite3_stmt* stmt) {
      floats[std::move(key)] = static_cast<float>(sqlite3_column_double(stmt, 1));
    });
  }

  // Binds and runs one upsert; the statement is reset for its next use either way.
  bool Run(sqlite3_stmt* stmt, const std::string& key, auto bind_value) {
    bool ok = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK &&
              bind_value() == SQLITE_OK && sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
  }

  bool WritePending() {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const auto& [key, value] : pending_ints) {
      ok = Run(put_int, key, [&, value = value] { return sqlite3_bind_int(put_int, 2, value); });
      if (!ok) break;
    }
    for (const auto& [key, value] : pending_floats) {
      if (!ok) break;
      ok = Run(put_float, key, [&, value = value] { return sqlite3_bind_double(put_float, 2, value); });
    }
    if (ok) ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }
};

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() { Commit(); }

std::unique_ptr<Store> Store::InMemory() {
  auto impl = std::make_unique<Impl>();
  std::string error;
  impl->Connect(":memory:", &error);
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::unique_ptr<Store> Store::Open(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  std::unique_ptr<Store> store(new Store(std::move(impl)));
  Impl& s = *store->impl_;
  auto keep_in_memory = [&](const std::string& why) {
    std::fprintf(stderr, "grapnel: %s; saved data is kept in memory for this run only\n", why.c_str());
    std::string ignored;
    s.Connect(":memory:", &ignored);
    return std::move(store);
  };

  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string error;
  int code = s.Connect(path, &error);
  if (code == SQLITE_OK) {
    s.path = path;
    return store;
  }
  std::string file = "saved data file '" + path + "'";
  // Another process holding the file, or a full disk, is no reason to throw the file away.
  if (IsTransient(code) || !Exists(path)) return keep_in_memory("cannot use " + file + " (" + error + ")");

  std::string reason = error;
  std::string aside = FreeDamagedName(path);
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    return keep_in_memory(file + " is damaged or unreadable (" + reason + ") and cannot be moved to '" + aside +
                          "' (" + std::strerror(errno) + ")");
  }
  // A journal left beside the bad file belongs to it; a fresh file must not pick it up.
  std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
  std::rename((path + "-journal").c_str(), (aside + "-journal").c_str());
  std::remove((path + "-shm").c_str());

  code = s.Connect(path, &error);
  if (code != SQLITE_OK) {
    return keep_in_memory(file + " is damaged or unreadable (" + reason + "); moved it to '" + aside +
                          "' but cannot start a fresh one (" + error + ")");
  }
  s.path = path;
  std::fprintf(stderr, "grapnel: %s is damaged or unreadable (%s); moved it to '%s' and started a fresh store\n",
               file.c_str(), reason.c_str(), aside.c_str());
  return store;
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

void Store::Commit() {
  Impl& s = *impl_;
  if (s.pending_ints.empty() && s.pending_floats.empty()) return;
  if (s.db && !s.WritePending()) {
    if (!s.commit_failing) {
      std::fprintf(stderr, "grapnel: cannot write saved data to '%s' (%s); will retry\n",
                   s.path.empty() ? ":memory:" : s.path.c_str(), sqlite3_errmsg(s.db));
    }
    s.commit_failing = true;
    return;
  }
  s.commit_failing = false;
  s.pending_ints.clear();
  s.pending_floats.clear();
}

const std::string& Store::path() const { return impl_->path; }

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
