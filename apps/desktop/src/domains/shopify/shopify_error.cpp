/*
 * Builds the domain's errors from its own kinds and from failures underneath, and turns them into
 * text. The makers fill the fields that describe() reads for their kind, so the two sides have to
 * change together.
 */
#include "domains/shopify/shopify_error.hpp"

#include <fmt/format.h>

namespace mirevast::shopify {

// For kinds that need no more than a text. An account or sign_in error must come from its own
// overload, because describe() dereferences the cause that only those set.
ShopifyError shopify_error(ShopifyError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

ShopifyError shopify_error(const db::DbError& error) {
  return {ShopifyError::Kind::database, error.message};
}

ShopifyError shopify_error(account::AccountError error) {
  ShopifyError wrapped{ShopifyError::Kind::account};
  wrapped.account_cause = std::move(error);
  return wrapped;
}

ShopifyError shopify_error(const platform::CredentialStoreError& error) {
  ShopifyError wrapped{ShopifyError::Kind::credential_store, platform::describe(error)};
  // Kept beside the text so that callers can branch on how the store failed without parsing words.
  wrapped.store = error.kind;
  return wrapped;
}

ShopifyError shopify_error(runtime::SignInFailure failure) {
  ShopifyError wrapped{ShopifyError::Kind::sign_in};
  wrapped.sign_in_cause = std::move(failure);
  return wrapped;
}

// api_error(500, "x") is described as "Shopify API returned an error (500): x".
ShopifyError api_error(std::uint16_t status, std::string message) {
  ShopifyError error{ShopifyError::Kind::api, std::move(message)};
  error.status = status;
  return error;
}

ShopifyError rate_limited(std::uint64_t seconds) {
  ShopifyError error{ShopifyError::Kind::rate_limited};
  error.retry_after_seconds = seconds;
  return error;
}

std::string describe(const ShopifyError& error) {
  using Kind = ShopifyError::Kind;
  // There is no default branch, so a compiler that checks enum switches can point out a new kind
  // that lacks a text.
  switch (error.kind) {
    case Kind::invalid_shop_domain:
      return "not a shop domain under " + error.detail;
    case Kind::not_connected:
      return "no shop connected";
    case Kind::shop_not_connected_here:
      return "that shop is not the one connected on this device";
    case Kind::network:
      return "network error: " + error.detail;
    case Kind::api:
      return fmt::format("Shopify API returned an error ({}): {}", error.status, error.detail);
    case Kind::rate_limited:
      return fmt::format("rate limited, retry after {}s", error.retry_after_seconds);
    case Kind::database:
      return "database: " + error.detail;
    case Kind::account:
      // Needs account_cause to be set; dereferencing an empty optional is undefined behaviour.
      return "account: " + account::describe(*error.account_cause);
    case Kind::credential_store:
      return "credential store: " + error.detail;
    case Kind::invalid_account_key:
      return "no credential key for the connected shop: " + error.detail;
    case Kind::missing_credentials:
      return "no shop domain or client id saved";
    case Kind::missing_secret:
      return "no client secret stored";
    case Kind::sign_in:
      return "sign-in: " + runtime::describe(*error.sign_in_cause);
    case Kind::account_switched:
      return "the account changed while connecting";
    case Kind::no_token:
      return "no access token stored for the connection";
  }
  // Reached only when `kind` holds a value outside the enumerators.
  return error.detail;
}

}  // namespace mirevast::shopify
