#pragma once
// The canonical shop domain: no scheme, no trailing "/", ending in the shop platform's domain
// suffix. It chooses the host that later receives the shop's secrets, so only a single host
// label under that suffix ("<name>.myshopify.com") is accepted.

#include <expected>
#include <string>
#include <string_view>

#include "domains/shopify/shopify_error.hpp"

namespace mirevast::shopify {

const std::string& built_in_shop_domain_suffix();

// Trims white space, drops leading "https://" and then "http://" (lower case, as often as they
// stand there) and trailing "/", and appends the suffix when the text does not end with it
// (compared byte for byte). An empty result stays empty: it clears the shop. Anything that is
// not then "<label><suffix>" is refused.
std::expected<std::string, ShopifyError> normalize_shop_domain(
    std::string_view input, std::string_view suffix = built_in_shop_domain_suffix());

}  // namespace mirevast::shopify
