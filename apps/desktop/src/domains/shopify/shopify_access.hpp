#pragma once
// How the shop's operations reach what they stand on: the account scope of the request, one
// connection of the database pool for a storage function, and the credential store.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/shopify/shopify_error.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::shopify {

template <typename T>
std::expected<T, ShopifyError> as_shopify(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(shopify_error(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

template <typename Work>
auto with_shop_database(runtime::AppState& state, Work work)
    -> std::expected<typename std::invoke_result_t<Work, sqlite3*>::value_type, ShopifyError> {
  MIREVAST_TRY(auto connection, as_shopify(state.pool->acquire()));
  return as_shopify(work(connection.get()));
}

// Resolved afresh on every call, so a sign-in to another account between two calls shows.
std::expected<std::string, ShopifyError> shop_account_scope(runtime::AppState& state);

std::expected<platform::SecretStore*, ShopifyError> shop_secrets(runtime::AppState& state);

}  // namespace mirevast::shopify
