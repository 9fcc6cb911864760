#include "domains/tradingview/relay_url.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "net/url_parts.hpp"

namespace mirevast::tradingview {

namespace {

constexpr std::string_view kLocalRelay = "http://127.0.0.1";

// The written form first, byte for byte: "HTTPS://" and "http://127.0.0.10" are refused here.
bool has_allowed_prefix(std::string_view url) {
  if (url.starts_with("https://")) {
    return true;
  }
  if (!url.starts_with(kLocalRelay)) {
    return false;
  }
  const std::string_view rest = url.substr(kLocalRelay.size());
  return rest.empty() || rest.front() == ':' || rest.front() == '/';
}

}  // namespace

TvResult<void> check_relay_url(std::string_view url) {
  const auto refused =
      std::unexpected(tradingview_error(TradingViewError::Kind::relay_url_refused));
  if (!has_allowed_prefix(url)) {
    return refused;
  }
  const auto parts = net::parse_url(url);
  if (!parts || parts->has_user_info || parts->has_query || parts->has_fragment ||
      parts->host.empty()) {
    return refused;
  }
  if (parts->scheme == "http" && parts->host != "127.0.0.1") {
    return refused;
  }
  return {};
}

TvResult<std::string> normalize_relay_url(std::string_view typed) {
  std::string_view url = base::trim_white_space(typed);
  while (url.ends_with('/')) {
    url.remove_suffix(1);
  }
  if (url.empty()) {
    return std::unexpected(tradingview_error(TradingViewError::Kind::relay_url_empty));
  }
  MIREVAST_TRY(check_relay_url(url));
  return std::string(url);
}

}  // namespace mirevast::tradingview
