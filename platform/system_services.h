// System services: handing web addresses to the desktop's browser, and machine facts.
#pragma once

#include <string>
#include <string_view>

namespace grapnel {

/// True for an address the game may hand to the system browser: http:// or https:// (case-insensitive
/// scheme) followed by a non-empty host, and no control characters or spaces.
bool IsOpenableAddress(std::string_view url);
/// Opens the address in the system browser with `xdg-open` started through posix_spawnp (never a
/// shell), not waiting for it. Returns false (and starts nothing) when the address is not openable
/// or the spawn fails. Finished helpers are reaped on later calls.
bool OpenAddressInBrowser(const std::string& url);
/// Physical memory of the machine in megabytes (sysconf); 0 when it cannot be told.
int SystemMemoryMegabytes();

}  // namespace grapnel
