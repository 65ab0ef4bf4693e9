// StorePresence: tells whether another open store already uses the same file, through a lock file beside it.
#pragma once

#include <string>

namespace grapnel {

/// Every open store holds a shared advisory lock on "<store file>.lock" for as long as it lives, so
/// a newcomer can tell that another store (another copy of the game, or another Store object) is
/// already on that file. Locks never wait and vanish with their process, so a crash leaves none behind.
class StorePresence {
 public:
  /// Takes the shared lock for `store_path` and looks for other holders. When the lock file can be
  /// neither created nor opened (a read-only folder without one), nothing is held and nobody is seen.
  explicit StorePresence(const std::string& store_path);
  /// Lets the lock go.
  ~StorePresence();
  StorePresence(const StorePresence&) = delete;
  StorePresence& operator=(const StorePresence&) = delete;

  /// True when another store held the lock when this one took it.
  bool others_present() const { return others_present_; }

 private:
  int fd_ = -1;
  bool others_present_ = false;
};

/// The lock file that StorePresence uses for a store file.
std::string StorePresenceFile(const std::string& store_path);

}  // namespace grapnel
