// Store: saved ints and floats by name, cached in memory and written to an SQLite file on Commit().
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace grapnel {

/// Ints and floats are kept apart: a key written as an int reads 0 as a float, and the other way round.
class Store {
 public:
  /// Opens or creates the store file at `path` (parent folders are created). A damaged or unreadable
  /// file is moved aside (renamed to "<path>.damaged" or "<path>.damaged-N" if that exists), a fresh
  /// store is started, and one clear line saying so (naming both paths) is written to stderr.
  /// When no file can be used at all (folder not writable, file locked by another process), the
  /// store keeps its data in memory for this run, says so on stderr, and path() is empty. Never null.
  static std::unique_ptr<Store> Open(const std::string& path);
  /// A store that lives only in memory; for tests.
  static std::unique_ptr<Store> InMemory();
  /// Commits whatever is pending.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// A key never written reads 0. Reads come from the cache and never touch the file.
  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  /// Visible to the next read at once; reaches the disk at the next Commit(). A NaN float is stored as 0.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  /// Writes every pending change in one transaction; cheap when nothing is pending. When the write
  /// fails (disk full, file locked) the changes stay pending for the next call, and the first
  /// failure in a row is reported on stderr.
  void Commit();
  /// Path of the file, empty for an in-memory store.
  const std::string& path() const;

 private:
  struct Impl;
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// The folder for saved data: $XDG_DATA_HOME/grapnel, or ~/.local/share/grapnel when XDG_DATA_HOME
/// is unset, empty or not an absolute path.
std::string DefaultDataDir();
/// The store file inside a data folder ("<dir>/grapnel.db").
std::string StoreFileIn(const std::string& data_dir);

}  // namespace grapnel
