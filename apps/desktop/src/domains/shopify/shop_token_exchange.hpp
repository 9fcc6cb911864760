#pragma once
// The code of the store's OAuth redirect exchanged for the shop's access token: one POST of
// {"client_id", "client_secret", "code"} as JSON to "<shop>/admin/oauth/access_token" of the
// canonical shop address, never redirected (a 3xx is the API error like any other status).
// A 429 reads the "Retry-After" seconds; any other refusal quotes the store's body, made valid
// UTF-8, redacted and cut to 2 KB. The answer's token is handed over as a secret and every
// other copy of it is overwritten.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/shopify/shop_admin_client.hpp"
#include "domains/shopify/shopify_error.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::shopify {

struct ShopToken {
  platform::SecretText access_token;
  std::string scope;  // the scopes the store granted, as it listed them
};

// The header's unsigned decimal seconds (one leading "+" allowed); 2 when it is absent, empty,
// not visible ASCII, not a number or beyond 64 bits.
std::uint64_t retry_after_seconds(std::optional<std::string_view> header);

// `shop`: the store's address and routing; its access token is not sent.
std::expected<ShopToken, ShopifyError> exchange_shopify_code(const ShopAdmin& shop,
                                                             std::string_view client_id,
                                                             const platform::SecretText& secret,
                                                             std::string_view code);

}  // namespace mirevast::shopify
