/*
 * Runs reads against the connected shop through one helper, which resolves the account scope, its
 * connection row, the stored token and the store's address, and then calls the given read. A step
 * that fails there returns before the read runs, so it leaves no tag on the row. Results come out
 * through a local captured by reference, because a read itself returns only success or an error.
 */
#include "domains/shopify/shop_reads.hpp"

#include <functional>

#include "base/try.hpp"
#include "db/table_ownership.hpp"
#include "domains/shopify/shop_status.hpp"
#include "domains/shopify/shopify_access.hpp"
#include "domains/shopify/shopify_connection_store.hpp"

namespace mirevast::shopify {

namespace {

struct ConnectedShop {
  std::string scope;
  ShopifyConnection row;
};

using ShopRead =
    std::function<std::expected<void, ShopifyError>(const ConnectedShop&, const ShopAdmin& admin)>;

// The account's connection and its token, then the read with them; the token is overwritten
// when the read ends, however it ends.
std::expected<void, ShopifyError> with_connected_shop(runtime::AppState& state,
                                                      const ShopRead& read) {
  MIREVAST_TRY(std::string scope, shop_account_scope(state));
  MIREVAST_TRY(auto row, load_account_connection(state, scope));
  if (!row) {
    return std::unexpected(shopify_error(ShopifyError::Kind::not_connected));
  }
  MIREVAST_TRY(const auto token, load_connection_token(state, scope, *row));
  if (!token) {
    return std::unexpected(shopify_error(ShopifyError::Kind::no_token));
  }
  MIREVAST_TRY(ShopAdmin admin, shop_admin_for(row->shop_domain, state.runtime_mode));
  // Only a view of the token, which is why the token is a local here that outlives the call below.
  admin.access_token = token->view();
  return read(ConnectedShop{std::move(scope), std::move(*row)}, admin);
}

// Returns the read's error once its tag is stored; if storing the tag fails, the database error is
// returned in its place.
std::expected<void, ShopifyError> tag_failure(runtime::AppState& state, const ConnectedShop& shop,
                                              const ShopifyError& error) {
  MIREVAST_TRY(with_shop_database(state, [&](sqlite3* db) {
    return set_shopify_connection_error(db, db::kDefaultOrganizationId, shop.scope, shop.row.id,
                                        shopify_error_tag(error));
  }));
  return std::unexpected(error);
}

}  // namespace

std::string_view shopify_error_tag(const ShopifyError& error) {
  switch (error.kind) {
    case ShopifyError::Kind::network:
      return "network_error";
    case ShopifyError::Kind::rate_limited:
      return "rate_limited";
    // A status of 500 gives "api_error", which read_shop_status still shows as connected, unlike
    // the tags for 401 and 403.
    default:
      return error.status == 401   ? "token_expired"
             : error.status == 403 ? "permission_error"
                                   : "api_error";
  }
}

std::expected<ShopInfo, ShopifyError> refresh_shopify_shop_info(runtime::AppState& state) {
  ShopInfo info;
  MIREVAST_TRY(with_connected_shop(
      state,
      [&](const ConnectedShop& shop, const ShopAdmin& admin) -> std::expected<void, ShopifyError> {
        auto fetched = fetch_shop_info(admin);
        if (!fetched) {
          return tag_failure(state, shop, fetched.error());
        }
        // Only the name is taken from the answer. The domain stays the row's own, since the
        // token's key in the credential store is built from it and another domain would look up
        // another entry.
        const ShopConnectionFields fields{shop.row.shop_domain, shop.row.client_id, shop.row.scope,
                                          fetched->shop_name};
        MIREVAST_TRY(with_shop_database(state, [&](sqlite3* db) {
          return upsert_shopify_connection(db, db::kDefaultOrganizationId, shop.scope, fields);
        }));
        info = std::move(*fetched);
        return {};
      }));
  return info;
}

std::expected<std::vector<ShopifyCustomer>, ShopifyError> list_shopify_customers(
    runtime::AppState& state) {
  std::vector<ShopifyCustomer> customers;
  MIREVAST_TRY(with_connected_shop(
      state,
      [&](const ConnectedShop&, const ShopAdmin& admin) -> std::expected<void, ShopifyError> {
        MIREVAST_TRY(customers, fetch_shopify_customers(admin));
        return {};
      }));
  return customers;
}

}  // namespace mirevast::shopify
