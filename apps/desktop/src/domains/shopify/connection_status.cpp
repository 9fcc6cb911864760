#include "domains/shopify/connection_status.hpp"

#include <array>

namespace mirevast::shopify {

namespace {

constexpr std::array<std::string_view, 7> kStatusTexts = {
    "not_configured",    "ready", "connecting", "connected", "token_expired", "permission_error",
    "reconnect_required"};

}  // namespace

std::string_view connection_status_text(ConnectionStatus status) {
  return kStatusTexts[static_cast<std::size_t>(status)];
}

ConnectionStatus parse_connection_status(std::string_view text) {
  for (std::size_t i = 1; i < kStatusTexts.size(); ++i) {
    if (kStatusTexts[i] == text) {
      return static_cast<ConnectionStatus>(i);
    }
  }
  return ConnectionStatus::not_configured;
}

ConnectionStatus compute_status(bool token_stored, std::optional<std::string_view> last_error) {
  if (!token_stored) {
    return ConnectionStatus::reconnect_required;
  }
  if (last_error == "permission_error") {
    return ConnectionStatus::permission_error;
  }
  if (last_error == "token_expired") {
    return ConnectionStatus::token_expired;
  }
  return ConnectionStatus::connected;
}

}  // namespace mirevast::shopify
