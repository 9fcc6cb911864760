#pragma once
// The status of a connected account (the shop, Instagram, TikTok), derived from facts and never
// typed in: whether the account's token is stored and the short tag of its last failed read.
// Only "token_expired" and "permission_error" change it; every other tag leaves it connected.

#include <optional>
#include <string_view>

namespace mirevast::shopify {

enum class ConnectionStatus {
  not_configured,
  ready,
  connecting,
  connected,
  token_expired,
  permission_error,
  reconnect_required,
};

std::string_view connection_status_text(ConnectionStatus status);

// Exact and case-sensitive; any other text, "not_configured" too, is not_configured.
ConnectionStatus parse_connection_status(std::string_view text);

ConnectionStatus compute_status(bool token_stored, std::optional<std::string_view> last_error);

}  // namespace mirevast::shopify
