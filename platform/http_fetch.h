// HttpFetcher: small text downloads over HTTP(S) that advance a step each frame and never block.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace grapnel {

struct HttpOptions {
  long connect_timeout_ms = 5000;
  long total_timeout_ms = 10000;
  std::size_t max_body_bytes = 64 * 1024;
};

class HttpFetcher {
 public:
  explicit HttpFetcher(HttpOptions options = {});
  /// Aborts every unfinished request.
  ~HttpFetcher();
  HttpFetcher(const HttpFetcher&) = delete;
  HttpFetcher& operator=(const HttpFetcher&) = delete;

  /// Timeouts and the body cap of requests started from now on.
  void SetOptions(HttpOptions options);

  using RequestId = int;
  /// Starts a GET without blocking. Only http:// and https:// addresses are accepted (others finish
  /// at once, empty). Redirects are followed (at most 3, to http or https only).
  RequestId Start(const std::string& url);
  /// Advances every transfer without blocking; the engine calls it once per frame.
  void Poll();
  /// True once the request has finished either way; also true for an unknown or released id.
  bool IsDone(RequestId id) const;
  /// The reply body when the request succeeded (HTTP 2xx, body within the cap); otherwise empty.
  /// Valid once IsDone.
  std::string Body(RequestId id) const;
  /// Forgets a finished or unfinished request (an unfinished one is aborted).
  void Release(RequestId id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace grapnel
