// Web addresses on libcurl's URL API: parse, decode each part, encode it again, and check that the
// result reads back as a plain http or https address.
#include "platform/web_address.h"

#include <curl/curl.h>

#include <memory>
#include <optional>

namespace grapnel {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// Bytes that a safe address may hold unencoded: unreserved ones, '%' of an escape, and the separators
// of its parts. A shell gives none of them a meaning that could start a command.
bool IsSafeAddressByte(unsigned char c) {
  if (std::isalnum(c)) return true;
  for (char allowed : std::string_view("-._~%:/?#[]@=+")) {
    if (c == static_cast<unsigned char>(allowed)) return true;
  }
  return false;
}

enum class Got { kAbsent, kValue, kBad };

// Reads one part; kAbsent when the address has none, kBad when it cannot be decoded (an escape of
// a control character).
Got GetPart(CURLU* url, CURLUPart part, unsigned flags, std::string* value) {
  char* text = nullptr;
  CURLUcode code = curl_url_get(url, part, &text, flags);
  if (code == CURLUE_OK) {
    *value = text;
    curl_free(text);
    return Got::kValue;
  }
  switch (code) {
    case CURLUE_NO_USER:
    case CURLUE_NO_PASSWORD:
    case CURLUE_NO_PORT:
    case CURLUE_NO_QUERY:
    case CURLUE_NO_FRAGMENT:
    case CURLUE_NO_ZONEID:
      return Got::kAbsent;
    default:
      return Got::kBad;
  }
}

bool HasEncodedSlash(std::string_view raw) {
  for (std::size_t i = 0; i + 2 < raw.size(); ++i) {
    if (raw[i] == '%' && raw[i + 1] == '2' && (raw[i + 2] == 'F' || raw[i + 2] == 'f')) return true;
  }
  return false;
}

// Encodes `text` as curl encodes a path: every byte but unreserved ones and '/' as an escape.
std::optional<std::string> EncodeLikeAPath(const std::string& text) {
  Url scratch(curl_url());
  std::string encoded;
  if (!scratch || curl_url_set(scratch.get(), CURLUPART_PATH, ("/" + text).c_str(), CURLU_URLENCODE) != CURLUE_OK ||
      GetPart(scratch.get(), CURLUPART_PATH, 0, &encoded) != Got::kValue || encoded.empty())
    return std::nullopt;
  return encoded.substr(1);
}

// Moves `part` from `in` to `out`, decoded and encoded again; false when it cannot be.
bool CopyEncoded(CURLU* in, CURLU* out, CURLUPart part, unsigned set_flags) {
  std::string value;
  Got got = GetPart(in, part, CURLU_URLDECODE, &value);
  if (got == Got::kAbsent) return true;
  return got == Got::kValue && curl_url_set(out, part, value.c_str(), set_flags) == CURLUE_OK;
}

}  // namespace

std::string SafeWebAddress(std::string_view url) {
  // curl reads a NUL as the end and is lenient about slashes after the scheme; neither would
  // round-trip, so only "http://host..." and "https://host..." go on to be parsed.
  const std::size_t scheme = WebSchemeLength(url);
  if (scheme == 0 || url.size() == scheme || url[scheme] == '/' || url[scheme] == '\\' ||
      url.find('\0') != std::string_view::npos)
    return "";
  Url in(curl_url()), out(curl_url());
  // Without CURLU_ALLOW_SPACE and CURLU_NON_SUPPORT_SCHEME, curl refuses spaces, control bytes and
  // schemes it does not know.
  if (!in || !out || curl_url_set(in.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return "";

  std::string scheme_name, host, port, raw;
  if (GetPart(in.get(), CURLUPART_SCHEME, 0, &scheme_name) != Got::kValue ||
      (scheme_name != "http" && scheme_name != "https"))
    return "";
  // A host that curl would have to encode is not a plain one; a zone id is not meant for a browser.
  std::string encoded_host;
  if (GetPart(in.get(), CURLUPART_HOST, 0, &host) != Got::kValue || host.empty() ||
      GetPart(in.get(), CURLUPART_HOST, CURLU_URLENCODE, &encoded_host) != Got::kValue || encoded_host != host ||
      GetPart(in.get(), CURLUPART_ZONEID, 0, &raw) != Got::kAbsent)
    return "";
  for (char c : host) {
    if (!IsSafeAddressByte(static_cast<unsigned char>(c)) || c == '%') return "";
  }
  if (curl_url_set(out.get(), CURLUPART_SCHEME, scheme_name.c_str(), 0) != CURLUE_OK ||
      curl_url_set(out.get(), CURLUPART_HOST, host.c_str(), 0) != CURLUE_OK)
    return "";
  Got got = GetPart(in.get(), CURLUPART_PORT, 0, &port);
  if (got == Got::kBad || (got == Got::kValue && curl_url_set(out.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK))
    return "";
  if (!CopyEncoded(in.get(), out.get(), CURLUPART_USER, CURLU_URLENCODE) ||
      !CopyEncoded(in.get(), out.get(), CURLUPART_PASSWORD, CURLU_URLENCODE))
    return "";

  // The path keeps its '/' separators; an encoded one would come back as a separator.
  if (GetPart(in.get(), CURLUPART_PATH, 0, &raw) != Got::kValue || HasEncodedSlash(raw) ||
      !CopyEncoded(in.get(), out.get(), CURLUPART_PATH, CURLU_URLENCODE))
    return "";
  // One "name=value" piece: curl keeps its first '=' and writes a space as '+' (it read '+' as one).
  got = GetPart(in.get(), CURLUPART_QUERY, 0, &raw);
  if (got == Got::kBad || (got == Got::kValue && raw.find('&') != std::string::npos) ||
      !CopyEncoded(in.get(), out.get(), CURLUPART_QUERY, CURLU_URLENCODE | CURLU_APPENDQUERY))
    return "";
  // The fragment is encoded like a path, so that routes such as "#/levels" keep their slashes.
  got = GetPart(in.get(), CURLUPART_FRAGMENT, 0, &raw);
  if (got == Got::kBad) return "";
  if (got == Got::kValue) {
    std::string fragment;
    if (HasEncodedSlash(raw) || GetPart(in.get(), CURLUPART_FRAGMENT, CURLU_URLDECODE, &fragment) != Got::kValue)
      return "";
    std::optional<std::string> encoded = EncodeLikeAPath(fragment);
    if (!encoded || curl_url_set(out.get(), CURLUPART_FRAGMENT, encoded->c_str(), 0) != CURLUE_OK) return "";
  }

  std::string safe;
  if (GetPart(out.get(), CURLUPART_URL, 0, &safe) != Got::kValue) return "";
  for (char c : safe) {
    if (!IsSafeAddressByte(static_cast<unsigned char>(c))) return "";
  }
  // The written address must read back as the same plain address.
  Url check(curl_url());
  std::string check_scheme, check_host;
  if (!check || curl_url_set(check.get(), CURLUPART_URL, safe.c_str(), 0) != CURLUE_OK ||
      GetPart(check.get(), CURLUPART_SCHEME, 0, &check_scheme) != Got::kValue || check_scheme != scheme_name ||
      GetPart(check.get(), CURLUPART_HOST, 0, &check_host) != Got::kValue || check_host != host)
    return "";
  return safe;
}

}  // namespace grapnel
