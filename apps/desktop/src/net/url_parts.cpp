/*
 * Reads an address through libcurl's URL parser and answers questions about the result. parse_url
 * normalises the scheme, host and port, which lets same_origin compare plain strings.
 * is_loopback_host looks at the text alone and resolves no names; it expects a host in lower case,
 * with IPv6 in brackets, as parse_url returns it.
 */
#include "net/url_parts.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace mirevast::net {

namespace {

struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, flags) != CURLUE_OK) {
    return std::nullopt;
  }
  std::string copy(text);
  curl_free(text);
  return copy;
}

// Changes ASCII letters only, so the result doesn't depend on the locale.
std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return text;
}

}  // namespace

std::optional<UrlParts> parse_url(std::string_view url) {
  std::unique_ptr<CURLU, UrlFree> handle(curl_url());
  const std::string text(url);
  // c_str() ends at the first NUL, so libcurl would otherwise judge a shorter address than the
  // caller holds.
  if (handle == nullptr || text.find('\0') != std::string::npos ||
      curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  auto scheme = part(handle.get(), CURLUPART_SCHEME);
  auto host = part(handle.get(), CURLUPART_HOST);
  auto port = part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port) {
    return std::nullopt;
  }
  *scheme = lower(std::move(*scheme));
  if (*scheme != "http" && *scheme != "https") {
    return std::nullopt;
  }
  const bool has_user = part(handle.get(), CURLUPART_USER).has_value() ||
                        part(handle.get(), CURLUPART_PASSWORD).has_value();
  const bool has_query =
      part(handle.get(), CURLUPART_QUERY).has_value() || text.find('?') != std::string::npos;
  const bool has_fragment =
      part(handle.get(), CURLUPART_FRAGMENT).has_value() || text.find('#') != std::string::npos;
  return UrlParts{std::move(*scheme), lower(std::move(*host)),
                  std::move(*port),   has_user,
                  has_query,          has_fragment};
}

bool same_origin(const UrlParts& a, const UrlParts& b) {
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool is_loopback_host(std::string_view host) {
  if (host == "localhost") {
    return true;
  }
  std::string address(host);
  // inet_pton takes no brackets, so "[::1]" is tried as "::1".
  if (address.size() > 2 && address.front() == '[' && address.back() == ']') {
    in6_addr v6{};
    address = address.substr(1, address.size() - 2);
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
  }
  in_addr v4{};
  return inet_pton(AF_INET, address.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

}  // namespace mirevast::net
