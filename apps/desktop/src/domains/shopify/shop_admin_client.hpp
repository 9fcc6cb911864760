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

#include "base/json.hpp"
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
  // A test's stand-in of the store (net::HttpRequest's connect_to), whose authority the test
  // process trusts (net::trust_extra_ca_file).
  std::string connect_to;
};

// The test stand-in from MIREVAST_TEST_CONNECT_TO, read only in the development and test builds;
// the shipped build always reaches the real store.
void route_to_test_store(ShopAdmin& admin, runtime::RuntimeMode mode);

// The store of a canonical shop domain (shop_base_address: another is invalid_shop_domain and
// nothing is sent), routed to the test stand-in where the mode allows; no token yet.
std::expected<ShopAdmin, ShopifyError> shop_admin_for(std::string_view shop_domain,
                                                      runtime::RuntimeMode mode);

// An answer that does not read as the record expected: the network kind, as the store's client
// reports a body it cannot decode.
ShopifyError undecodable_answer(std::string reason);

struct ShopInfo {
  std::string shop_domain;  // the platform domain when the shop names one, else its domain
  std::string shop_name;
};

// {"shopDomain", "shopName", "logoUrl"}; these reads know no logo, so it is null.
Json shop_info_json(const ShopInfo& info);

std::expected<ShopInfo, ShopifyError> fetch_shop_info(const ShopAdmin& admin);

// The customers in the order the pages and their arrays gave them.
std::expected<std::vector<ShopifyCustomer>, ShopifyError> fetch_shopify_customers(
    const ShopAdmin& admin);

}  // namespace mirevast::shopify
