#pragma once
// Connecting the signed-in account's shop through the user's own shop app: the browser sign-in
// at the store, the code exchanged for a token, the shop's information read, then the token
// stored in the credential store and the row written, both under the account scope the flow
// began with. The scope is read three times (at the start, when the browser returns, before
// storing); a change in between stores nothing. Every request goes to the canonical shop
// address of the saved domain, and nothing is stored before the token. No audit entry.

#include <expected>
#include <span>
#include <string_view>

#include "domains/shopify/shop_admin_client.hpp"
#include "domains/shopify/shopify_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::shopify {

inline constexpr std::string_view kShopOAuthScopes[] = {"read_orders", "read_customers",
                                                        "read_products"};

// The shop as the store reported it.
std::expected<ShopInfo, ShopifyError> connect_shopify_flow(runtime::AppState& state);

}  // namespace mirevast::shopify
