// MainMenu: the version check. One GET of the version file at menu start, polled behind the
// frames; an update screen when its text differs from the running version.
#include "menu/main_menu.h"

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/http_fetch.h"

namespace grapnel {

namespace {

/// Forgets the request however the sequence ends (the menu may be left while it is under way).
class RequestHold {
 public:
  RequestHold(HttpFetcher& http, HttpFetcher::RequestId id) : http_(http), id_(id) {}
  ~RequestHold() { http_.Release(id_); }
  RequestHold(const RequestHold&) = delete;
  RequestHold& operator=(const RequestHold&) = delete;

 private:
  HttpFetcher& http_;
  HttpFetcher::RequestId id_;
};

}  // namespace

std::string MainMenu::VersionAddress() const {
  const std::string& given = engine().app.version_url;
  return given.empty() ? verionUrl : given;
}

Sequence MainMenu::LoadTxtData(std::string url) {
  // 1. The request; an address that is empty or not http(s) finishes at once with no text.
  HttpFetcher& http = engine().http();
  HttpFetcher::RequestId id = http.Start(url);
  RequestHold hold(http, id);
  co_await WaitUntil([&http, id] { return http.IsDone(id); });

  // 2-3. Whatever arrived (nothing on a failure) is compared as it is.
  latestVersion = http.Body(id);
  CheckVersion();
}

void MainMenu::CheckVersion() {
  // 1-2. Both versions in the log.
  Application& app = engine().app;
  currentVersion = Application::Version();
  app.Log("currentVersion = " + currentVersion);
  app.Log("latestVersion = " + latestVersion);

  // 3. No text: the request failed.
  if (latestVersion.empty()) {
    app.Log("no internet");
    return;
  }

  // 4. Another version is out.
  if (currentVersion != latestVersion) {
    app.Log("we dont have the latest version");
    SetActiveIfPresent(UpdateScreen, true);
  }
}

}  // namespace grapnel
