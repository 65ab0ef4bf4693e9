// Tests for HttpFetcher against a tiny HTTP server on 127.0.0.1 run by the test itself.
#include "platform/http_fetch.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace grapnel {
namespace {

std::string Reply(const std::string& status, const std::string& body, bool with_length = true) {
  std::string head = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
  if (with_length) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return head + "\r\n" + body;
}

std::string Redirect(const std::string& location) {
  return "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

// Serves connections one at a time on an ephemeral loopback port, at most `max_requests`, then
// exits; an idle wait or the destructor ends it sooner. The handler maps a request path to the raw reply; an empty reply holds the connection open
// unanswered until the client gives up. Every wait is bounded, and the destructor wakes and joins.
class TinyServer {
 public:
  using Handler = std::function<std::string(const std::string& path)>;

  TinyServer(int max_requests, Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listen_fd_, 16) != 0 ||
        getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || pipe(wake_) != 0) {
      ADD_FAILURE() << "cannot start the test server";
      return;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this, max_requests] { Serve(max_requests); });
  }

  ~TinyServer() {
    if (wake_[1] >= 0) (void)!write(wake_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int fd : {listen_fd_, wake_[0], wake_[1]}) {
      if (fd >= 0) close(fd);
    }
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

 private:
  // Waits until `fd` is readable; false on timeout or when the server is being shut down.
  bool WaitReadable(int fd, int timeout_ms) const {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    return poll(fds, 2, timeout_ms) > 0 && !(fds[1].revents & POLLIN) && fds[0].revents != 0;
  }

  void Serve(int max_requests) {
    for (int served = 0; served < max_requests; ++served) {
      if (!WaitReadable(listen_fd_, 10000)) return;
      int conn = accept(listen_fd_, nullptr, nullptr);
      if (conn < 0) return;
      std::string request;
      char buf[1024];
      while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(conn, 5000)) {
        ssize_t n = read(conn, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<std::size_t>(n));
      }
      std::size_t start = request.find(' ') + 1, end = request.find(' ', start);
      std::string reply = start > 0 && end != std::string::npos ? handler_(request.substr(start, end - start)) : "";
      if (reply.empty()) {
        // Stall until the client hangs up (read gives 0) or shutdown; longer than PollUntilDone
        // waits, so only the client's own timeout can finish the request.
        while (WaitReadable(conn, 30000) && read(conn, buf, sizeof buf) > 0) {
        }
      } else {
        for (std::size_t sent = 0; sent < reply.size();) {
          ssize_t n = send(conn, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<std::size_t>(n);
        }
      }
      close(conn);
    }
  }

  Handler handler_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;
};

// Polls the way the engine does, once per "frame", for a bounded number of frames.
bool PollUntilDone(HttpFetcher& fetcher, const std::vector<HttpFetcher::RequestId>& ids) {
  for (int frame = 0; frame < 2000; ++frame) {
    fetcher.Poll();
    bool all = true;
    for (auto id : ids) all = all && fetcher.IsDone(id);
    if (all) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

constexpr std::size_t kCap = 1024;

std::string Route(const std::string& path) {
  if (path == "/text") return Reply("200 OK", "speed 3\nlives 2\n");
  if (path == "/exact-cap") return Reply("200 OK", std::string(kCap, 'a'));
  if (path == "/missing") return Reply("404 Not Found", "no such file\n");
  if (path == "/over-cap") return Reply("200 OK", std::string(kCap + 1, 'b'));
  if (path == "/over-cap-unsized") return Reply("200 OK", std::string(4 * kCap, 'c'), false);
  if (path == "/to-file") return Redirect("file:///etc/hostname");
  if (path == "/moved-nowhere") return Reply("302 Found", "stale\n");
  if (path.rfind("/hop/", 0) == 0) {
    int left = std::stoi(path.substr(5));
    return left == 0 ? Reply("200 OK", "arrived\n") : Redirect("/hop/" + std::to_string(left - 1));
  }
  return Reply("500 Internal Server Error", "unexpected path\n");
}

TEST(HttpFetcherTest, RepliesFromALocalServer) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"/text", "speed 3\nlives 2\n"},
      {"/exact-cap", std::string(kCap, 'a')},
      {"/missing", ""},
      {"/moved-nowhere", ""},
      {"/over-cap", ""},
      {"/over-cap-unsized", ""},
      {"/hop/3", "arrived\n"},
      {"/hop/4", ""},
      {"/to-file", ""},
  };
  // Room for every request these cases make (redirects included) and more, so a fetcher that
  // follows too many redirects is caught by its result, not by running out of server.
  TinyServer server(40, Route);

  HttpFetcher fetcher(HttpOptions{.max_body_bytes = kCap});
  std::vector<HttpFetcher::RequestId> ids;
  for (const Case& c : cases) ids.push_back(fetcher.Start(server.Url(c.path)));
  std::string upper = server.Url("/text");
  upper.replace(0, 4, "HTTP");
  auto upper_id = fetcher.Start(upper);

  std::vector<HttpFetcher::RequestId> all = ids;
  all.push_back(upper_id);
  ASSERT_TRUE(PollUntilDone(fetcher, all));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    EXPECT_EQ(fetcher.Body(ids[i]), cases[i].expected);
  }
  EXPECT_EQ(fetcher.Body(upper_id), "speed 3\nlives 2\n");

  fetcher.Release(ids[0]);
  EXPECT_TRUE(fetcher.IsDone(ids[0]));
  EXPECT_EQ(fetcher.Body(ids[0]), "");
}

TEST(HttpFetcherTest, OtherSchemesFinishAtOnceEmpty) {
  HttpFetcher fetcher;
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/level.txt", "gopher://127.0.0.1/", "",
                          "127.0.0.1/level.txt", " http://127.0.0.1/"}) {
    SCOPED_TRACE(url);
    auto id = fetcher.Start(url);
    EXPECT_TRUE(fetcher.IsDone(id));
    EXPECT_EQ(fetcher.Body(id), "");
  }
}

TEST(HttpFetcherTest, RefusedConnectionGivesEmpty) {
  // A bound socket that never listens: connections to its port are refused, and no one else can take it.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  HttpFetcher fetcher;
  auto id = fetcher.Start("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/level.txt");
  EXPECT_TRUE(PollUntilDone(fetcher, {id}));
  EXPECT_EQ(fetcher.Body(id), "");
  close(fd);
}

TEST(HttpFetcherTest, SilentServerTimesOutAndUnfinishedRequestsCanBeReleased) {
  TinyServer server(2, [](const std::string&) { return std::string(); });
  HttpFetcher fetcher(HttpOptions{.connect_timeout_ms = 1000, .total_timeout_ms = 300});
  auto waiting = fetcher.Start(server.Url("/stall"));
  auto dropped = fetcher.Start(server.Url("/stall"));
  for (int frame = 0; frame < 5; ++frame) fetcher.Poll();
  EXPECT_FALSE(fetcher.IsDone(dropped));
  fetcher.Release(dropped);
  EXPECT_TRUE(fetcher.IsDone(dropped));

  ASSERT_TRUE(PollUntilDone(fetcher, {waiting}));
  EXPECT_EQ(fetcher.Body(waiting), "");
}

}  // namespace
}  // namespace grapnel
