#pragma once
// Where the relay may be: the base address the user typed, made the stored form, and the check
// that every address carrying the relay's admin key or an integration secret passes before a
// request goes out. TradingView posts only to https; plain http is left for a relay on this
// machine's 127.0.0.1. The check reads the address as libcurl will, so that "http://127.0.0.1:x@
// relay.example.org" (user information, then another host) is no loopback address.

#include <string>
#include <string_view>

#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::tradingview {

// White space trimmed, then every "/" at the end removed; empty or refused by
// check_relay_url: an error, and nothing is to be stored.
TvResult<std::string> normalize_relay_url(std::string_view typed);

// "https://" and a host, or "http://127.0.0.1" with nothing, a port or a path after it; no user
// information, query or fragment.
TvResult<void> check_relay_url(std::string_view url);

}  // namespace mirevast::tradingview
