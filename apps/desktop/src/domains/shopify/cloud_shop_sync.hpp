#pragma once
// Which shop the cloud copy may name: only the one connected on this device for the account the
// request acts for, so a caller cannot file another shop's facts under the organisation.

#include <expected>
#include <string_view>

#include "domains/shopify/shopify_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::shopify {

// not_connected without a local connection, shop_not_connected_here for another domain.
std::expected<void, ShopifyError> require_connected_here(runtime::AppState& state,
                                                         std::string_view shop_domain);

}  // namespace mirevast::shopify
