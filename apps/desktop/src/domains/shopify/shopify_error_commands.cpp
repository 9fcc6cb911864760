#include "domains/shopify/shopify_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/shopify/shop_domain.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kNotConnected = "Kein Shopify-Shop verbunden.";
constexpr std::string_view kNotConnectedHere = "Dieser Shop ist auf diesem Gerät nicht verbunden.";
constexpr std::string_view kInvalidAccountKey = "Ungültige Kennung des verbundenen Kontos.";

}  // namespace

commands::CommandError to_failure(const ShopifyError& error) {
  using Kind = ShopifyError::Kind;
  switch (error.kind) {
    case Kind::invalid_shop_domain:
      return commands::command_error(invalid_shop_domain_text(error.detail));
    case Kind::not_connected:
      return commands::command_error(std::string(kNotConnected));
    case Kind::shop_not_connected_here:
      return commands::command_error(std::string(kNotConnectedHere));
    case Kind::network:
    case Kind::api:
    case Kind::rate_limited:
      return commands::command_error(describe(error));
    case Kind::database:
      return commands::database_failure(error.detail);
    case Kind::account:
      return account::to_failure(*error.account_cause);
    case Kind::credential_store:
      return commands::credential_failure(error.detail);
    case Kind::invalid_account_key:
      return commands::command_error(std::string(kInvalidAccountKey));
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::shopify
