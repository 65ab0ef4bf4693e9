// Tests for the system services: which addresses may reach the browser, spawning the opener, memory size.
#include "platform/system_services.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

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
    if (old_path_) setenv("PATH", old_path_->c_str(), 1);
    else unsetenv("PATH");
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

TEST(SystemServicesTest, MemoryIsKnown) { EXPECT_GT(SystemMemoryMegabytes(), 0); }

}  // namespace
}  // namespace grapnel
