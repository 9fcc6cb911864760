/*
 * Turns two lookups in the application state, the session's account scope and the credential
 * store, into results that fail with the domain's own error.
 */
#include "domains/shopify/shopify_access.hpp"

#include "domains/account/account_scope.hpp"

namespace mirevast::shopify {

std::expected<std::string, ShopifyError> shop_account_scope(runtime::AppState& state) {
  auto scope = account::session_account_scope(state);
  if (!scope) {
    return std::unexpected(shopify_error(std::move(scope).error()));
  }
  return std::move(*scope);
}

// The state keeps ownership; on success the pointer is never null, since an unset store is
// answered as `unavailable`.
std::expected<platform::SecretStore*, ShopifyError> shop_secrets(runtime::AppState& state) {
  if (!state.secrets) {
    return std::unexpected(shopify_error(
        platform::CredentialStoreError{platform::CredentialStoreError::Kind::unavailable,
                                       "no credential store in the application state"}));
  }
  return state.secrets.get();
}

}  // namespace mirevast::shopify
