// A small HTTP server on a loopback socket with one thread, for tests of the version check: it
// answers every request in one chosen way, friendly or hostile, and stops with the test.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace grapnel::testing {

class LocalHttpServer {
 public:
  enum class Reply {
    Body,          // 200 with `body`
    NotFound,      // 404
    Silent,        // reads the request and never answers
    Drip,          // a 200 header, then one byte of body a second
    Huge,          // a 200 with a body of kHugeBytes and no length announced
    RedirectLoop,  // 302 back to the same address, every time
  };
  /// Far over the client's cap.
  static constexpr std::size_t kHugeBytes = 4 * 1024 * 1024;

  explicit LocalHttpServer(Reply reply, std::string body = {}) : reply_(reply), body_(std::move(body)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/version.txt"; }
  int requests() const { return requests_; }

  /// An address on which nothing listens: connecting is refused.
  static std::string RefusingUrl() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/version.txt";
  }

 private:
  static constexpr int kPollMs = 20;

  /// Waits up to kPollMs for `fd` to be readable; false when the server is stopping.
  bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return !stop_ && poll(&p, 1, kPollMs) > 0;
  }
  void Send(int fd, const std::string& text) { send(fd, text.data(), text.size(), MSG_NOSIGNAL); }
  /// Sleeps `seconds` in short steps; false when the server is stopping.
  bool Pause(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (stop_) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return true;
  }

  void Serve() {
    while (!stop_) {
      if (!Readable(listener_)) continue;
      int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      // A client that stops reading cannot hold the server past the test.
      timeval send_limit{1, 0};
      setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
      ++requests_;
      // The request head; its content does not matter.
      std::string request;
      char chunk[1024];
      while (request.find("\r\n\r\n") == std::string::npos && Readable(client)) {
        ssize_t n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        request.append(chunk, static_cast<std::size_t>(n));
      }
      Answer(client);
      close(client);
    }
  }

  void Answer(int client) {
    switch (reply_) {
      case Reply::Body:
        Send(client, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                         "\r\nConnection: close\r\n\r\n" + body_);
        break;
      case Reply::NotFound:
        Send(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        break;
      case Reply::Silent:
        while (Pause(1)) {
        }
        break;
      case Reply::Drip:
        Send(client, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n");
        while (Pause(1)) Send(client, "0");
        break;
      case Reply::Huge: {
        Send(client, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const std::string block(64 * 1024, '9');
        for (std::size_t sent = 0; sent < kHugeBytes && !stop_; sent += block.size())
          if (send(client, block.data(), block.size(), MSG_NOSIGNAL) < 0) break;
        break;
      }
      case Reply::RedirectLoop:
        Send(client, "HTTP/1.1 302 Found\r\nLocation: " + url() + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        break;
    }
  }

  Reply reply_;
  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace grapnel::testing
