// Store: saved ints and floats by name, cached in memory and written to an SQLite file on Commit().
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace grapnel {

/// Ints and floats are kept apart: a key written as an int reads 0 as a float, and the other way round.
/// Several stores (several copies of the game) may use one file at once: each writes only the keys it
/// changed and picks up the others' writes at its next Commit(), so no one's progress is lost.
class Store {
 public:
  /// Opens or creates the store file at `path` (parent folders are created). Each outcome that is
  /// not plain success is told on stderr in one line:
  /// - a file locked by another process is waited for (up to kOpenWaitMs), never given up at once;
  /// - a file or folder that cannot be written is loaded read-only (see read_only());
  /// - a damaged file, or one that is not this game's store (another program's tables, a trigger
  ///   added to ours, another application id), is moved aside (renamed to "<path>.damaged" or
  ///   "<path>.damaged-N" if that exists, never deleted) and a fresh store is started;
  /// - a store file made before files were marked (our tables, no application id) is kept and marked;
  /// - when no file can be used at all, the store keeps its data in memory and path() is empty.
  /// Never null.
  static std::unique_ptr<Store> Open(const std::string& path);
  /// A store that lives only in memory; for tests.
  static std::unique_ptr<Store> InMemory();
  /// Commits whatever is pending, waiting up to kFinalCommitWaitMs for another process's lock.
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// A key never written reads 0. Reads come from the cache and never touch the file.
  int GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  /// Visible to the next read at once; reaches the disk at the next Commit(). A NaN float is stored as 0.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  /// Writes the keys changed since the last successful commit in one transaction, waiting at most
  /// kCommitWaitMs for another process's lock, then takes in what other stores wrote to the file
  /// (this store's own unsaved changes win). Cheap when nothing changed anywhere. A failed write
  /// keeps the changes pending for the next call; a lasting failure is reported once on stderr.
  void Commit();
  /// Path of the file, empty for an in-memory store.
  const std::string& path() const;
  /// True when the file could only be read: its progress is loaded, changes stay in memory.
  bool read_only() const;
  /// True when another store already had this file open when this one opened it.
  bool shared_with_another_process() const;

  /// How long opening waits for a file that another process holds locked.
  static constexpr int kOpenWaitMs = 10000;
  /// How long a per-frame commit may wait for another process's write; after that it tries again
  /// at the next frame, so a frame is never held up for longer.
  static constexpr int kCommitWaitMs = 20;
  /// How long the last commit, when the store closes, may wait: nothing comes after it.
  static constexpr int kFinalCommitWaitMs = 5000;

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
