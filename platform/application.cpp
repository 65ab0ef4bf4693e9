// Application: version and browser requests.
#include "platform/application.h"

#include "platform/system_services.h"

namespace grapnel {

const char* Application::Version() { return GRAPNEL_VERSION; }

bool Application::OpenAddress(const std::string& url) {
  if (!IsOpenableAddress(url)) return false;
  last_opened_ = url;
  return browser_enabled ? OpenAddressInBrowser(url) : true;
}

}  // namespace grapnel
