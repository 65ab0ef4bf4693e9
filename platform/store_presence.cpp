// StorePresence on open-file-description locks: each holder has a read lock on byte 0 of the lock
// file; asking whether a write lock could be taken shows whether anyone else holds one.
#include "platform/store_presence.h"

#include <fcntl.h>
#include <unistd.h>

namespace grapnel {
namespace {

constexpr mode_t kLockFileMode = 0644;

// A one-byte range at the start of the file; every holder locks the same byte.
struct flock FirstByte(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 1;
  range.l_pid = 0;  // must be 0 for open-file-description locks
  return range;
}

}  // namespace

std::string StorePresenceFile(const std::string& store_path) { return store_path + ".lock"; }

StorePresence::StorePresence(const std::string& store_path) {
  const std::string lock_file = StorePresenceFile(store_path);
  // A read lock needs only read access, so an existing lock file serves even in a read-only folder.
  fd_ = open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode);
  if (fd_ < 0) fd_ = open(lock_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) return;
  // Open-file-description locks (unlike per-process ones) also tell two stores in one process
  // apart, and closing some other descriptor of the file never drops them.
  struct flock mine = FirstByte(F_RDLCK);
  if (fcntl(fd_, F_OFD_SETLK, &mine) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  // Our own lock is never reported back to us: any answer but "unlocked" is someone else's.
  struct flock probe = FirstByte(F_WRLCK);
  others_present_ = fcntl(fd_, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

StorePresence::~StorePresence() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace grapnel
