// Application: version, log lines and browser requests.
#include "platform/application.h"

#include <cstdio>

#include "platform/system_services.h"

namespace grapnel {

const char* Application::Version() { return GRAPNEL_VERSION; }

void Application::Log(std::string line) {
  if (log_to_stderr) {
    // Text from outside (a fetched file) may hold control bytes; the terminal gets them escaped.
    std::string shown;
    for (char c : line) {
      auto byte = static_cast<unsigned char>(c);
      if (byte >= 0x20 && byte != 0x7f) {
        shown += c;
      } else {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        shown += escaped;
      }
    }
    std::fprintf(stderr, "%s\n", shown.c_str());
  }
  if (log_lines_.size() >= kKeptLogLines) log_lines_.erase(log_lines_.begin());
  log_lines_.push_back(std::move(line));
}

bool Application::OpenAddress(const std::string& url) {
  if (!IsOpenableAddress(url)) return false;
  last_opened_ = url;
  return browser_enabled ? OpenAddressInBrowser(url) : true;
}

}  // namespace grapnel
