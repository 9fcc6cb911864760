#pragma once
// The canonical shop domain: no scheme, no trailing "/", ending in the shop platform's domain
// suffix. It chooses the host that later receives the shop's secrets, so only a single host
// label under that suffix ("<name>.myshopify.com") is accepted.

#include <expected>
#include <span>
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

// "Ungültige Shop-Domain. Bitte gib den Namen deines Shops oder eine Adresse der Form
// <name><suffix> ein."
std::string invalid_shop_domain_text(std::string_view suffix);

// Exactly "<label><suffix>": one host label of letters, digits and inner hyphens.
bool is_canonical_shop_domain(std::string_view domain,
                              std::string_view suffix = built_in_shop_domain_suffix());

// "https://" and the canonical domain: the only hosts the shop's token is sent to.
std::expected<std::string, ShopifyError> shop_base_address(
    std::string_view domain, std::string_view suffix = built_in_shop_domain_suffix());

// The store's OAuth page. A domain that is not canonical gets the placeholder host
// "invalid-shop-domain<suffix>", so the client id never goes to a host the input chose; the
// scopes are joined with ",", and every value is percent-encoded.
std::string build_shopify_authorize_url(std::string_view shop_domain, std::string_view client_id,
                                        std::span<const std::string_view> scopes,
                                        std::string_view redirect_uri, std::string_view state,
                                        std::string_view suffix = built_in_shop_domain_suffix());

}  // namespace mirevast::shopify
