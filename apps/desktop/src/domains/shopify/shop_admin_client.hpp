#pragma once
// The two reads of the connected store's Admin REST API: the shop's identity and its whole
// customer list, page by page along the "Link" header's cursor. Each request is a GET with the
// access token in "X-Shopify-Access-Token" and nothing else of its own; redirects are not
// followed, so the token never leaves the shop's host. At most 40 pages of 250 are read; a
// longer list, a page that does not read, or a next link without a usable cursor fails the
// whole list rather than answering part of it as if complete.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/shopify/shopify_error.hpp"
#include "domains/shopify/shopify_records.hpp"
#include "net/http_client.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::shopify {

inline constexpr std::string_view kShopifyApiVersion = "2026-07";
inline constexpr int kCustomerPageSize = 250;
inline constexpr int kMaxCustomerPages = 40;

struct ShopAdmin {
  std::string base_address;  // "https://<canonical shop domain>", from shop_base_address
  std::string_view access_token;
  net::HttpClient client = net::general_http_client();
  // A test's stand-in of the store (net::HttpRequest's connect_to and ca_file).
  std::string connect_to;
  std::string ca_file;
};

// The test stand-in from MIREVAST_TEST_CONNECT_TO and MIREVAST_TEST_CA_FILE, read only in the
// development and test builds; the shipped build always reaches the real store.
void route_to_test_store(ShopAdmin& admin, runtime::RuntimeMode mode);

struct ShopInfo {
  std::string shop_domain;  // the platform domain when the shop names one, else its domain
  std::string shop_name;
};

std::expected<ShopInfo, ShopifyError> fetch_shop_info(const ShopAdmin& admin);

// The customers in the order the pages and their arrays gave them.
std::expected<std::vector<ShopifyCustomer>, ShopifyError> fetch_shopify_customers(
    const ShopAdmin& admin);

}  // namespace mirevast::shopify
