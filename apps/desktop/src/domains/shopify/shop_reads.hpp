#pragma once
// The signed-in account's connected shop read again: its information, which renews the row or
// leaves the tag of the failure on it (so the status can show an expired token or missing
// permissions), and its whole customer list, which changes nothing. Both read the newest
// connection, its token from the credential store and the canonical shop address first.

#include <expected>
#include <string_view>
#include <vector>

#include "domains/shopify/shop_admin_client.hpp"
#include "domains/shopify/shopify_error.hpp"
#include "domains/shopify/shopify_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::shopify {

// What a failed read leaves in last_error: "network_error", "rate_limited", "token_expired"
// (401), "permission_error" (403), else "api_error".
std::string_view shopify_error_tag(const ShopifyError& error);

std::expected<ShopInfo, ShopifyError> refresh_shopify_shop_info(runtime::AppState& state);

std::expected<std::vector<ShopifyCustomer>, ShopifyError> list_shopify_customers(
    runtime::AppState& state);

}  // namespace mirevast::shopify
