// HttpFetcher on libcurl's multi interface: Poll() runs curl_multi_perform once and collects finished transfers.
#include "platform/http_fetch.h"

#include <curl/curl.h>

#include <unordered_map>

#include "platform/web_address.h"

namespace grapnel {
namespace {

// curl_global_init must run once before any other call; a function-local static does that safely.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

struct Request {
  CURL* easy = nullptr;
  std::string body;
  std::size_t cap = 0;
  bool over_cap = false;
  bool done = false;
  bool ok = false;
};

// Appends received bytes; refusing a chunk (returning less than given) makes curl abort the transfer.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<Request*>(user);
  std::size_t n = size * count;
  if (n > request->cap - request->body.size()) {
    request->over_cap = true;
    return 0;
  }
  request->body.append(data, n);
  return n;
}

}  // namespace

struct HttpFetcher::Impl {
  HttpOptions options;
  CURLM* multi = nullptr;
  std::unordered_map<RequestId, Request> requests;
  RequestId next_id = 1;
  int active = 0;

  // Detaches and frees the transfer; keeps the body only for a success.
  void Finish(Request& request, bool ok) {
    if (request.easy) {
      curl_multi_remove_handle(multi, request.easy);
      curl_easy_cleanup(request.easy);
      request.easy = nullptr;
      --active;
    }
    request.done = true;
    request.ok = ok;
    if (!ok) std::string().swap(request.body);
  }

  // Sets up `request` for `url`; false if any option that keeps the transfer safe was refused.
  bool Configure(Request& request, const std::string& url) {
    CURL* e = request.easy;
    auto ok = [](CURLcode code) { return code == CURLE_OK; };
#if LIBCURL_VERSION_NUM >= 0x075500
    bool protocols = ok(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https")) &&
                     ok(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
#else
    bool protocols = ok(curl_easy_setopt(e, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS})) &&
                     ok(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS}));
#endif
    return protocols && ok(curl_easy_setopt(e, CURLOPT_URL, url.c_str())) &&
           ok(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L)) && ok(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L)) &&
           ok(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L)) && ok(curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L)) &&
           ok(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms)) &&
           ok(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.total_timeout_ms)) &&
           // Fails at once when the announced length is over the cap; OnData catches the rest.
           ok(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes))) &&
           // Error statuses end the transfer without downloading their bodies.
           ok(curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L)) &&
           ok(curl_easy_setopt(e, CURLOPT_USERAGENT, "grapnel")) &&
           ok(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnData)) &&
           ok(curl_easy_setopt(e, CURLOPT_WRITEDATA, &request)) &&
           ok(curl_easy_setopt(e, CURLOPT_PRIVATE, &request));
  }
};

HttpFetcher::HttpFetcher(HttpOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  if (CurlReady()) impl_->multi = curl_multi_init();
}

HttpFetcher::~HttpFetcher() {
  for (auto& [id, request] : impl_->requests) impl_->Finish(request, false);
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void HttpFetcher::SetOptions(HttpOptions options) { impl_->options = options; }

HttpFetcher::RequestId HttpFetcher::Start(const std::string& url) {
  Impl& s = *impl_;
  RequestId id = s.next_id++;
  // Requests live in the map node, whose address stays put while curl holds a pointer to it.
  Request& request = s.requests[id];
  request.cap = s.options.max_body_bytes;
  if (!s.multi || WebSchemeLength(url) == 0 || !(request.easy = curl_easy_init())) {
    request.done = true;
    return id;
  }
  ++s.active;
  if (!s.Configure(request, url) || curl_multi_add_handle(s.multi, request.easy) != CURLM_OK) {
    curl_easy_cleanup(request.easy);
    request.easy = nullptr;
    --s.active;
    request.done = true;
  }
  return id;
}

void HttpFetcher::Poll() {
  Impl& s = *impl_;
  if (!s.multi || s.active == 0) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Copy out what we need: `msg` is invalid once its handle is removed.
    CURL* easy = msg->easy_handle;
    CURLcode result = msg->data.result;
    char* owner = nullptr;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    auto* request = reinterpret_cast<Request*>(owner);
    s.Finish(*request, result == CURLE_OK && status >= 200 && status < 300 && !request->over_cap);
  }
}

bool HttpFetcher::IsDone(RequestId id) const {
  auto it = impl_->requests.find(id);
  return it == impl_->requests.end() || it->second.done;
}

std::string HttpFetcher::Body(RequestId id) const {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end() || !it->second.done || !it->second.ok) return {};
  return it->second.body;
}

void HttpFetcher::Release(RequestId id) {
  auto it = impl_->requests.find(id);
  if (it == impl_->requests.end()) return;
  impl_->Finish(it->second, false);
  impl_->requests.erase(it);
}

}  // namespace grapnel
