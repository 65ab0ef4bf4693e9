// Tests for the system services: which addresses may reach the browser and in what form, spawning
// the opener, memory size.
#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "platform/web_address.h"

namespace grapnel {
namespace {

namespace fs = std::filesystem;

TEST(SystemServicesTest, OpenableAddresses) {
  struct Case {
    std::string url;
    bool openable;
  };
  const Case cases[] = {
      {"http://example.org", true},
      {"https://example.org/levels?id=3#top", true},
      {"HTTPS://Example.org/", true},
      {"http://user@example.org:8080/", true},
      {"http://[::1]:8080/", true},
      {"http://", false},
      {"https:///path-only", false},
      {"http://:8080/", false},
      {"http://user@/", false},
      {"http://[]/", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org/", false},
      {"mailto:team@example.org", false},
      {"", false},
      {"-http://example.org", false},
      {" http://example.org", false},
      {"http://example.org/a b", false},
      {"http://example.org/\n--help", false},
      {"http://example.org/\t", false},
      {std::string("http://example.org/\0x", 21), false},
      {"http://example.org/\x7f", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsOpenableAddress(c.url), c.openable);
  }
}

TEST(SystemServicesTest, SafeFormOfAnAddress) {
  struct Case {
    std::string url;
    std::string safe;  // "" when refused
  };
  const Case cases[] = {
      {"http://example.org", "http://example.org/"},
      {"HTTPS://Example.org/levels?id=3#top", "https://Example.org/levels?id=3#top"},
      {"https://example.org/?q=a+b", "https://example.org/?q=a+b"},
      {"https://example.org/%41%20b", "https://example.org/A%20b"},
      {"https://example.org/ü", "https://example.org/%c3%bc"},
      // What a shell would act on is encoded in every part.
      {"https://example.org/a;b|c`d$e&f", "https://example.org/a%3bb%7cc%60d%24e%26f"},
      {"https://example.org/?q=$(touch%20x)", "https://example.org/?q=%24%28touch+x%29"},
      {"https://example.org/#/levels;reboot", "https://example.org/#/levels%3breboot"},
      {"http://user:pa;ss@example.org:8080/", "http://user:pa%3bss@example.org:8080/"},
      {"https://example.org/%3Bid", "https://example.org/%3bid"},
      // What cannot come back the same without a character the opener must not see is refused.
      {"https://example.org/?a=1&b=2", ""},
      {"https://example.org/a%2Fb", ""},
      {"https://example.org/#a%2fb", ""},
      {"https://example.org/a%0Ab", ""},
      {"http://a|b.example/", ""},
      {"http://bücher.example/", ""},
      {"http://[fe80::1%25eth0]/", ""},
      {"http:/example.org", ""},
      {"https:///path-only", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(SafeWebAddress(c.url), c.safe);
  }
}

// Points PATH at a scratch folder for one test, so no real browser can ever start.
class OpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "grapnel-opener-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    if (const char* path = getenv("PATH")) old_path_ = path;
    setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (old_path_)
      setenv("PATH", old_path_->c_str(), 1);
    else
      unsetenv("PATH");
    fs::remove_all(dir_);
  }

  fs::path dir_;
  std::optional<std::string> old_path_;
};

TEST_F(OpenerTest, ReportsWhetherTheOpenerStarted) {
  // No opener on PATH: the spawn fails and says so.
  EXPECT_FALSE(OpenAddressInBrowser("https://example.org/"));

  // A stand-in opener that exits at once.
  fs::create_symlink("/bin/true", dir_ / "xdg-open");
  EXPECT_TRUE(OpenAddressInBrowser("https://example.org/"));
  EXPECT_FALSE(OpenAddressInBrowser("javascript:alert(1)"));
  EXPECT_FALSE(OpenAddressInBrowser("-https://example.org/"));
  // A later call reaps the finished stand-in; this one must still work.
  EXPECT_TRUE(OpenAddressInBrowser("http://example.org/credits"));
}

TEST_F(OpenerTest, TheOpenerGetsTheSafeFormAsItsOneArgument) {
  const fs::path args = dir_ / "args";
  const fs::path done = dir_ / "done";
  const fs::path opener = dir_ / "xdg-open";
  // Shell built-ins only: PATH holds nothing but this folder.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << args.string() << "'\n: > '" << done.string()
                        << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  ASSERT_TRUE(OpenAddressInBrowser("https://example.org/a;b|c`d$e&f?q=$(reboot)"));
  // The stand-in runs on its own; wait (boundedly) for what it wrote.
  for (int i = 0; i < 500 && !fs::exists(done); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(args);
  const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, "1\nhttps://example.org/a%3bb%7cc%60d%24e%26f?q=%24%28reboot%29\n");
}

TEST(SystemServicesTest, MemoryIsKnown) { EXPECT_GT(SystemMemoryMegabytes(), 0); }

}  // namespace
}  // namespace grapnel
