// StoreSchema: reads sqlite_schema and the header fields, and creates and marks our tables.
#include "platform/store_schema.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace grapnel {
namespace {

// The tables this game writes; a file made by any version of it holds these and nothing more.
constexpr std::array<std::string_view, 2> kTables = {"ints", "floats"};

constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS ints(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS floats(key TEXT PRIMARY KEY NOT NULL, value REAL NOT NULL) WITHOUT ROWID;";

bool IsOurTable(std::string_view name) {
  for (std::string_view table : kTables) {
    if (name == table) return true;
  }
  return false;
}

std::string Text(sqlite3_stmt* stmt, int column) {
  const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Runs a statement that yields one integer (a header pragma).
int ReadInteger(sqlite3* db, const char* sql, std::int64_t* value) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(stmt);
  if (code == SQLITE_ROW) {
    *value = sqlite3_column_int64(stmt, 0);
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return code;
}

// Our tables have exactly two columns: `key`, the primary key, and `value`.
int HasOurColumns(sqlite3* db, const std::string& table, bool* ours) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info(?1)", -1, &stmt, nullptr);
  if (code != SQLITE_OK) return code;
  sqlite3_bind_text(stmt, 1, table.data(), static_cast<int>(table.size()), SQLITE_STATIC);
  int columns = 0;
  bool key = false, value = false;
  while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++columns;
    std::string name = Text(stmt, 0);
    bool primary = sqlite3_column_int(stmt, 1) == 1;
    key = key || (name == "key" && primary);
    value = value || (name == "value" && !primary);
  }
  sqlite3_finalize(stmt);
  *ours = columns == 2 && key && value;
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Names in `strange` the first schema object that this game would never have made (left empty
// when there is none) and counts our tables.
int FindStrangeObject(sqlite3* db, std::string* strange, int* our_tables) {
  sqlite3_stmt* stmt = nullptr;
  int code =
      sqlite3_prepare_v2(db, "SELECT type, name, tbl_name FROM sqlite_schema ORDER BY rowid", -1, &stmt, nullptr);
  if (code != SQLITE_OK) return code;
  *our_tables = 0;
  std::vector<std::string> tables;
  while (strange->empty() && (code = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string type = Text(stmt, 0), name = Text(stmt, 1), table = Text(stmt, 2);
    std::string_view n = name;
    if (type == "table" && IsOurTable(name)) {
      tables.push_back(name);
    } else if (type == "index" && n.starts_with("sqlite_autoindex_") && IsOurTable(table)) {
      // SQLite's own index for a primary key: part of our table.
    } else if (type == "table" && n.starts_with("sqlite_stat")) {
      // Statistics left by ANALYZE: they steer the query planner and change no data.
    } else if (type == "table") {
      *strange = "it holds table '" + name + "'";
    } else {
      *strange = "it holds " + type + " '" + name + "'" + (table == name ? "" : " on table '" + table + "'");
    }
  }
  sqlite3_finalize(stmt);
  if (code != SQLITE_ROW && code != SQLITE_DONE) return code;
  for (const std::string& table : tables) {
    if (!strange->empty()) break;
    bool ours = false;
    if ((code = HasOurColumns(db, table, &ours)) != SQLITE_OK) return code;
    if (!ours) *strange = "its table '" + table + "' has columns other than key and value";
  }
  *our_tables = static_cast<int>(tables.size());
  return SQLITE_OK;
}

}  // namespace

int InspectStoreFile(sqlite3* db, StoreFileInspection* out) {
  std::int64_t application_id = 0;
  int code = ReadInteger(db, "PRAGMA application_id", &application_id);
  if (code != SQLITE_OK) return code;
  std::string strange;
  int our_tables = 0;
  if ((code = FindStrangeObject(db, &strange, &our_tables)) != SQLITE_OK) return code;

  out->why.clear();
  if (application_id != 0 && application_id != kStoreApplicationId) {
    char id[16];
    std::snprintf(id, sizeof id, "0x%08llX", static_cast<unsigned long long>(application_id & 0xffffffff));
    out->kind = StoreFileKind::kForeign;
    out->why = std::string("its application id ") + id + " belongs to another program";
  } else if (!strange.empty()) {
    out->kind = StoreFileKind::kForeign;
    out->why = std::move(strange);
  } else if (application_id == kStoreApplicationId) {
    out->kind = StoreFileKind::kOurs;
  } else {
    out->kind = our_tables > 0 ? StoreFileKind::kOursUnmarked : StoreFileKind::kEmpty;
  }
  return SQLITE_OK;
}

int SetUpStoreFile(sqlite3* db) {
  // Both values are our own constants, so composing the pragma text is safe.
  const std::string mark = "PRAGMA application_id = " + std::to_string(kStoreApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(kStoreSchemaVersion) + ";";
  int code = sqlite3_exec(db, kCreateTables, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) code = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
  return code;
}

}  // namespace grapnel
