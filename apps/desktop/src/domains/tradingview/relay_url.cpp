#include "domains/tradingview/relay_url.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "net/url_parts.hpp"

namespace mirevast::tradingview {

TvResult<void> check_relay_url(std::string_view url) {
  const auto refused =
      std::unexpected(tradingview_error(TradingViewError::Kind::relay_url_refused));
  // The scheme as written, in small letters: the keys go over https, or over plain http only to
  // the relay on this machine.
  if (!url.starts_with("https://") && !url.starts_with("http://")) {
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
