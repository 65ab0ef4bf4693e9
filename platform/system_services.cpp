// System services on POSIX: xdg-open through posix_spawnp for web addresses, sysconf for memory.
#include "platform/system_services.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <vector>

#include "platform/web_address.h"

extern char** environ;

namespace grapnel {
namespace {

// Helpers we started and have not reaped yet; reaped without waiting on each later call.
std::mutex children_mutex;
std::vector<pid_t> children;

void ReapFinishedChildren() {
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    // 0: still running. pid: reaped now. -1: already gone (someone else reaped it).
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

// Starts `xdg-open url` with stdin and stdout on /dev/null, default signal handling and its own
// process group (so a Ctrl-C aimed at the game leaves the browser alone).
bool Spawn(const std::string& url, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  bool ready = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
               posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
               posix_spawnattr_setsigmask(&attr, &none) == 0 && posix_spawnattr_setsigdefault(&attr, &all) == 0 &&
               posix_spawnattr_setpgroup(&attr, 0) == 0 &&
               posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                   POSIX_SPAWN_SETPGROUP) == 0;
  // The address is one argument; starting with "http" it cannot pass for an option.
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  bool started = ready && posix_spawnp(pid, "xdg-open", &actions, &attr, argv, environ) == 0;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

}  // namespace

bool IsOpenableAddress(std::string_view url) { return !SafeWebAddress(url).empty(); }

bool OpenAddressInBrowser(const std::string& url) {
  // The opener may be a shell script: it gets the address with every character that a shell
  // could act on URL-encoded, never the scene's text as it is.
  const std::string safe = SafeWebAddress(url);
  if (safe.empty()) return false;
  std::lock_guard lock(children_mutex);
  ReapFinishedChildren();
  pid_t pid = 0;
  if (!Spawn(safe, &pid)) return false;
  children.push_back(pid);
  return true;
}

int SystemMemoryMegabytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  long long megabytes = static_cast<long long>(pages) * page_size / (1024 * 1024);
  return static_cast<int>(std::min<long long>(megabytes, INT_MAX));
}

}  // namespace grapnel
