// The version check against a real HTTP server on a loopback socket: the same version, another
// one, failures and hostile servers. In every case the menu keeps running its frames while the
// request is under way and stays usable afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "local_http_server.h"
#include "menu_fixture.h"
#include "platform/http_fetch.h"

namespace grapnel::testing {
namespace {

using Reply = LocalHttpServer::Reply;
using Clock = std::chrono::steady_clock;

// Small client limits keep the hostile cases short.
constexpr long kConnectTimeoutMs = 500;
constexpr long kTotalTimeoutMs = 1500;
/// Longer than any request may take with the limits above.
constexpr double kGiveUpSeconds = 6;
/// A frame that waited on the network would last about the client's timeout.
constexpr double kFrameWaitedMs = 250;

const std::vector<std::string> kNoInternet = {"currentVersion = " + std::string(Application::Version()),
                                              "latestVersion = ", "no internet"};

class VersionCheckTest : public MenuTest {
 protected:
  struct Outcome {
    std::vector<std::string> log;
    bool update_screen = false;
    int frames_while_waiting = 0;
    double longest_frame_ms = 0;
    double seconds = 0;
  };

  /// Starts the menu with the version file at `url`, runs frames (a few milliseconds apart, as a
  /// window would) until the check has logged its verdict, and opens the settings half-way.
  Outcome Run(const std::string& url) {
    engine->app.version_url = url;
    engine->http().SetOptions({kConnectTimeoutMs, kTotalTimeoutMs, HttpOptions{}.max_body_bytes});
    Outcome out;
    auto start = Clock::now();
    Load();
    auto done = [&] { return engine->app.log_lines().size() >= 2; };
    while (!done() && std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
      auto frame_start = Clock::now();
      Frames(1);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - frame_start).count();
      out.longest_frame_ms = std::max(out.longest_frame_ms, ms);
      if (!done()) ++out.frames_while_waiting;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Frames(1);
    out.log = engine->app.log_lines();
    out.update_screen = Active("Canvas/UpdateScreen");
    // The menu still answers its controls.
    Click("Canvas/MainFace/Items/Settings");
    EXPECT_TRUE(Active("Canvas/OptionsScreen"));
    return out;
  }
};

TEST_F(VersionCheckTest, SameVersionShowsNothing) {
  LocalHttpServer server(Reply::Body, Application::Version());
  Outcome out = Run(server.url());
  std::string version = Application::Version();
  EXPECT_EQ(out.log, (std::vector<std::string>{"currentVersion = " + version, "latestVersion = " + version}));
  EXPECT_FALSE(out.update_screen);
  EXPECT_EQ(server.requests(), 1);
}

TEST_F(VersionCheckTest, AnotherTextShowsTheUpdateScreen) {
  struct Case {
    const char* label;
    std::string body;
  } cases[] = {{"trailing line break", std::string(Application::Version()) + "\n"}, {"newer", "99.0.0"}};
  for (const Case& c : cases) {
    NewEngine();
    LocalHttpServer server(Reply::Body, c.body);
    Outcome out = Run(server.url());
    EXPECT_EQ(out.log, (std::vector<std::string>{"currentVersion = " + std::string(Application::Version()),
                                                 "latestVersion = " + c.body, "we dont have the latest version"}))
        << c.label;
    EXPECT_TRUE(out.update_screen) << c.label;
  }
}

TEST_F(VersionCheckTest, NoAddressIsNoInternet) {
  Outcome out = Run("");
  EXPECT_EQ(out.log, kNoInternet);
  EXPECT_FALSE(out.update_screen);
  EXPECT_EQ(out.frames_while_waiting, 0) << "an empty address fails at once";
}

TEST_F(VersionCheckTest, FailuresAndHostileServersAreNoInternetAndNeverHoldAFrame) {
  struct Case {
    const char* label;
    Reply reply;
    bool refused;
  } cases[] = {{"404", Reply::NotFound, false},         {"refused", Reply::Body, true},
               {"never answers", Reply::Silent, false}, {"a byte a second", Reply::Drip, false},
               {"body over the cap", Reply::Huge, false}, {"redirect loop", Reply::RedirectLoop, false}};
  for (const Case& c : cases) {
    NewEngine();
    LocalHttpServer server(c.reply);
    Outcome out = Run(c.refused ? LocalHttpServer::RefusingUrl() : server.url());
    EXPECT_EQ(out.log, kNoInternet) << c.label;
    EXPECT_FALSE(out.update_screen) << c.label;
    EXPECT_LT(out.longest_frame_ms, kFrameWaitedMs) << c.label;
    EXPECT_LT(out.seconds, kGiveUpSeconds) << c.label;
    std::printf("[ version check ] %-18s %.2f s, %d frames while waiting, longest frame %.1f ms, %d requests\n",
                c.label, out.seconds, out.frames_while_waiting, out.longest_frame_ms, server.requests());
  }
}

}  // namespace
}  // namespace grapnel::testing
