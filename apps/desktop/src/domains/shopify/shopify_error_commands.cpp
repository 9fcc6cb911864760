/*
 * Maps a ShopifyError to the CommandError shown to the user, in one switch over its kind. Kinds
 * with a single meaning take one of the fixed German texts held here. Kinds whose wording depends
 * on the error go through describe or a text builder, and database, account and credential-store
 * failures are handed to the converters those areas share with other commands.
 */
#include "domains/shopify/shopify_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/shopify/shop_domain.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::string_view kNotConnected = "Kein Shopify-Shop verbunden.";
constexpr std::string_view kNotConnectedHere = "Dieser Shop ist auf diesem Gerät nicht verbunden.";
constexpr std::string_view kInvalidAccountKey = "Ungültige Kennung des verbundenen Kontos.";
constexpr std::string_view kMissingCredentials =
    "Shopify-Zugangsdaten fehlen. Trage zuerst Shop-Domain und Client-ID (aus deiner eigenen "
    "Shopify-Partner-App) in den Einstellungen ein.";
constexpr std::string_view kMissingSecret =
    "Kein Shopify Client Secret hinterlegt. Trage es zuerst in den Einstellungen ein.";
constexpr std::string_view kAccountSwitched =
    "Das Konto wurde gewechselt, während die Verbindung hergestellt wurde. Es wurde nichts "
    "gespeichert — bitte im jetzt angemeldeten Konto erneut verbinden.";
constexpr std::string_view kNoToken =
    "Für dieses Konto ist kein Zugriffstoken gespeichert. Verbindungen aus älteren Versionen "
    "waren keinem Konto zugeordnet und werden nicht übernommen — bitte die Verbindung neu "
    "herstellen.";
// The three texts are matched to the fields by position alone: timeout, refusal, no authorization.
// The refusal text ends in a colon and a space so that a reason can follow it.
constexpr runtime::SignInTexts kSignInTexts{
    "Zeitüberschreitung — die Shopify-Anmeldung wurde nicht abgeschlossen.",
    "Shopify hat die Verbindung abgelehnt: ", "Keine Autorisierung von Shopify erhalten."};

}  // namespace

commands::CommandError to_failure(const ShopifyError& error) {
  using Kind = ShopifyError::Kind;
  // There is no default label, so a compiler that checks switches over enums can point out a kind
  // added later without a case here.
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
      // The cause is dereferenced unchecked: whoever builds an error of this kind must set
      // account_cause. The sign_in kind depends on sign_in_cause in the same way.
      return account::to_failure(*error.account_cause);
    case Kind::credential_store:
      return commands::credential_failure(error.store, error.detail);
    case Kind::invalid_account_key:
      return commands::command_error(std::string(kInvalidAccountKey));
    case Kind::missing_credentials:
      return commands::command_error(std::string(kMissingCredentials));
    case Kind::missing_secret:
      return commands::command_error(std::string(kMissingSecret));
    case Kind::sign_in:
      return commands::command_error(
          runtime::sign_in_failure_text(*error.sign_in_cause, kSignInTexts));
    case Kind::account_switched:
      return commands::command_error(std::string(kAccountSwitched));
    case Kind::no_token:
      return commands::command_error(std::string(kNoToken));
  }
  // Reached only when kind holds a value that no case above names; it still yields a text.
  return commands::command_error(describe(error));
}

}  // namespace mirevast::shopify
