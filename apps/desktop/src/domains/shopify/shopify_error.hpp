#pragma once
// The one error of the Shopify domain: a shop domain that names no shop, a shop that is not
// connected here, the store's own refusals and failures on the way to it, and what failed
// underneath. The store client's three kinds keep their English display texts.

#include <cstdint>
#include <optional>
#include <string>

#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "platform/secret_store.hpp"
#include "runtime/browser_sign_in.hpp"

namespace mirevast::shopify {

struct ShopifyError {
  enum class Kind {
    invalid_shop_domain,      // not one host label under the shop suffix; detail: the suffix
    not_connected,            // no local connection for the account
    shop_not_connected_here,  // the named shop is not the one connected on this device
    network,                  // detail: what the HTTP client or the decoder said
    api,                      // status and detail: the caller's message
    rate_limited,             // retry_after_seconds
    database,                 // detail: the engine's text, for the log
    account,                  // cause: the account's failure
    credential_store,         // detail: the store's text, for the log
    invalid_account_key,      // the stored shop domain makes no credential key; detail: why
    missing_credentials,      // no shop domain or client id saved
    missing_secret,           // no client secret stored
    sign_in,                  // sign_in_cause: why the browser sign-in ended
    account_switched,         // the signed-in account changed while connecting
    no_token,                 // the connection's token is not in the credential store
  };
  Kind kind;
  std::string detail = {};
  std::uint16_t status = 0;
  std::uint64_t retry_after_seconds = 0;
  std::optional<account::AccountError> account_cause = {};
  std::optional<runtime::SignInFailure> sign_in_cause = {};
  // Of credential_store: how the store failed, which decides what the user is told.
  platform::CredentialStoreError::Kind store =
      platform::CredentialStoreError::Kind::platform_failure;

  bool operator==(const ShopifyError& other) const {
    return kind == other.kind && detail == other.detail && status == other.status &&
           retry_after_seconds == other.retry_after_seconds;
  }
};

ShopifyError shopify_error(ShopifyError::Kind kind, std::string detail = {});
ShopifyError shopify_error(const db::DbError& error);
ShopifyError shopify_error(account::AccountError error);
ShopifyError shopify_error(const platform::CredentialStoreError& error);
ShopifyError shopify_error(runtime::SignInFailure failure);
ShopifyError api_error(std::uint16_t status, std::string message);
ShopifyError rate_limited(std::uint64_t seconds);

// The store client's kinds as the user reads them: "network error: …", "Shopify API returned an
// error (500): …", "rate limited, retry after 2s"; the others in English, for the log.
std::string describe(const ShopifyError& error);

}  // namespace mirevast::shopify
