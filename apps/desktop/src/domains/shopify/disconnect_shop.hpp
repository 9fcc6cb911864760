#pragma once
// Disconnecting the signed-in account's shops: every shop domain's token leaves the credential
// store first, then every row of the account scope goes. A domain that cannot name a key can
// have no token stored under it, so only its row is removed. The first failing removal stops
// before any row is deleted; running it again removes what is left. The app's credentials and
// other accounts' connections stay. No audit entry.

#include <expected>

#include "domains/shopify/shopify_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::shopify {

std::expected<void, ShopifyError> disconnect_shopify(runtime::AppState& state);

}  // namespace mirevast::shopify
