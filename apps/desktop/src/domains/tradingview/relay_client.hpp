#pragma once
// The one code that talks to the user's relay: one operation per request, each a single request
// through the given client (the process-wide one by default), nothing kept between calls and
// nothing retried. The admin key travels only on the administrative requests (X-Admin-Key), an
// integration's secret only on the event requests (a Bearer token), neither ever in an address;
// and before either leaves, the address is checked again (relay_url.hpp) and the integration id
// that goes into its path must be a plain one. No redirect is followed. An answer is read up to
// 16 MiB; a refusal's body is quoted to the user at most 200 characters long.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domains/tradingview/relay_answers.hpp"
#include "domains/tradingview/tradingview_error.hpp"
#include "net/http_client.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::tradingview {

// The most of an answer's body that is read.
inline constexpr std::size_t kAnswerLimit = 16 * 1024 * 1024;
// The most of a refusal's body the user reads.
inline constexpr std::size_t kQuotedBodyChars = 200;
// Events asked for per request.
inline constexpr std::uint32_t kEventPage = 200;

// Whether the relay answers GET /health with a success status; no header is sent.
bool check_relay_health(std::string_view base_url,
                        const net::HttpClient& client = net::general_http_client());

TvResult<ProvisionedIntegration> provision_integration(
    std::string_view base_url, const platform::SecretText& admin_key,
    const net::HttpClient& client = net::general_http_client());

TvResult<ProvisionedIntegration> rotate_integration_secret(
    std::string_view base_url, const platform::SecretText& admin_key,
    std::string_view integration_id, const net::HttpClient& client = net::general_http_client());

TvResult<void> delete_integration(std::string_view base_url, const platform::SecretText& admin_key,
                                  std::string_view integration_id,
                                  const net::HttpClient& client = net::general_http_client());

// Where TradingView posts the alerts of an integration; nothing is sent.
std::string webhook_url(std::string_view base_url, std::string_view integration_id);

// The events after `since_id`, at most `limit`, element by element in the answer's order.
TvResult<std::vector<RelayElement>> fetch_relay_events(
    std::string_view base_url, std::string_view integration_id, const platform::SecretText& secret,
    std::uint64_t since_id, std::uint32_t limit,
    const net::HttpClient& client = net::general_http_client());

TvResult<void> ack_relay_events(std::string_view base_url, std::string_view integration_id,
                                const platform::SecretText& secret,
                                std::span<const std::uint64_t> ids,
                                const net::HttpClient& client = net::general_http_client());

}  // namespace mirevast::tradingview
