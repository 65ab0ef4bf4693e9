// StoreSchema: the tables of a store file, the mark that says a file is this game's, and the test for files that are
// not.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace grapnel {

/// Written to the file header (`PRAGMA application_id`) so that a store file can be told from
/// every other SQLite file: the letters "GRPL".
constexpr std::int32_t kStoreApplicationId = 0x4752504C;
/// The layout of the tables (`PRAGMA user_version`): version 1 is the `ints` and `floats` tables.
constexpr int kStoreSchemaVersion = 1;

enum class StoreFileKind {
  kEmpty,         ///< no tables and no mark: a new file, ours to set up
  kOurs,          ///< marked as ours, with our tables only
  kOursUnmarked,  ///< our tables only, written by this game before files were marked
  kForeign,       ///< another program's file, or ours with objects added by someone else
};

struct StoreFileInspection {
  StoreFileKind kind = StoreFileKind::kEmpty;
  /// For a foreign file, what gave it away, on one line ("it holds table 'notes'").
  std::string why;
};

/// Looks at the open file's mark and schema without changing anything; meant to run inside the
/// caller's transaction. Returns the SQLite result code (SQLITE_OK when `out` is filled).
int InspectStoreFile(sqlite3* db, StoreFileInspection* out);
/// Creates whichever of our tables is missing and writes the mark; meant to run inside the
/// caller's write transaction. Returns the SQLite result code.
int SetUpStoreFile(sqlite3* db);

}  // namespace grapnel
