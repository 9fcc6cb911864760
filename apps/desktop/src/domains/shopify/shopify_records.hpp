#pragma once
// What the program takes out of the store's Admin API answers: one page of the customer list,
// the shop's identity, and the cursor of the next page in the answer's "Link" header. Keys are
// matched exactly and one named twice refuses the whole answer (the standard reader would keep
// the last one silently); integers are whole 64-bit numbers, amounts stay the API's text.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::shopify {

struct RawShopifyAddress {
  std::optional<std::string> country_code;
};

struct RawShopifyCustomer {
  std::int64_t id = 0;
  std::optional<std::string> first_name;
  std::optional<std::string> last_name;
  std::optional<std::string> email;
  std::int64_t orders_count = 0;
  std::string total_spent;
  std::optional<RawShopifyAddress> default_address;
};

struct ShopPayload {
  std::string name;
  std::string domain;
  std::optional<std::string> myshopify_domain;
};

// The customer as the front end and the assistant get it.
struct ShopifyCustomer {
  std::int64_t id = 0;
  std::optional<std::string> first_name;
  std::optional<std::string> last_name;
  std::optional<std::string> email;
  std::int64_t orders_count = 0;
  std::string total_spent;
  std::optional<std::string> country_code;  // two letters, upper case
};

// The page's customers in order, or the reader's complaint (English).
std::expected<std::vector<RawShopifyCustomer>, std::string> read_customer_page(
    std::string_view body);
// The "shop" member of the shop answer.
std::expected<ShopPayload, std::string> read_shop_answer(std::string_view body);

// The country code trimmed and upper-cased, kept only when two bytes long.
ShopifyCustomer to_shopify_customer(RawShopifyCustomer raw);

// {"id", "firstName", "lastName", "email", "ordersCount", "totalSpent", "countryCode"}, none as
// null.
Json shopify_customer_json(const ShopifyCustomer& customer);

// The next page after an answer, by its "Link" header: none, a cursor, or a link marked
// rel="next" that names no usable cursor. The last must not end a list as if complete.
struct NextPage {
  enum class Kind { last, next, malformed };
  Kind kind = Kind::last;
  std::string cursor;  // for `next`: only A–Z, a–z, 0–9 and "_.~=%-"
};

// Of the header's value, or of no header at all.
NextPage next_page_info(std::optional<std::string_view> link);

}  // namespace mirevast::shopify
