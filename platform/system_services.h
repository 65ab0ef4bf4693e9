// System services: handing web addresses to the desktop's browser, and machine facts.
#pragma once

#include <string>
#include <string_view>

namespace grapnel {

/// True for an address the game may hand to the system browser: one that SafeWebAddress accepts.
bool IsOpenableAddress(std::string_view url);
/// Opens the address in the system browser: `xdg-open` gets its SafeWebAddress form as its one
/// argument, started through posix_spawnp (never a shell) and not waited for. Returns false (and
/// starts nothing) when the address is refused or the spawn fails. Finished helpers are reaped on
/// later calls.
bool OpenAddressInBrowser(const std::string& url);
/// Physical memory of the machine in megabytes (sysconf); 0 when it cannot be told.
int SystemMemoryMegabytes();

}  // namespace grapnel
