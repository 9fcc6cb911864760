#pragma once
// An address as libcurl will use it, so that checks on it look at the host the request really
// goes to, not at what a reader of the text takes for the host.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::net {

struct UrlParts {
  std::string scheme;  // "http" or "https"
  std::string host;    // as libcurl reads it; an IPv6 address in brackets
  std::string port;    // the scheme's default when none is written
  bool has_user_info = false;
  bool has_query = false;     // anything after "?", even nothing
  bool has_fragment = false;  // anything after "#", even nothing
};

// None for anything but an absolute http or https address.
std::optional<UrlParts> parse_url(std::string_view url);

// Same scheme, host (ignoring letter case) and port.
bool same_origin(const UrlParts& a, const UrlParts& b);

bool is_loopback_host(std::string_view host);

}  // namespace mirevast::net
