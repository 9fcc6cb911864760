#include "domains/shopify/cloud_shop_sync.hpp"

#include "base/try.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/shopify/shop_status.hpp"

namespace mirevast::shopify {

std::expected<void, ShopifyError> require_connected_here(runtime::AppState& state,
                                                         std::string_view shop_domain) {
  auto scope = account::session_account_scope(state);
  if (!scope) {
    return std::unexpected(shopify_error(std::move(scope).error()));
  }
  MIREVAST_TRY(const auto stored, load_account_connection(state, *scope));
  if (!stored) {
    return std::unexpected(shopify_error(ShopifyError::Kind::not_connected));
  }
  if (stored->shop_domain != shop_domain) {
    return std::unexpected(shopify_error(ShopifyError::Kind::shop_not_connected_here));
  }
  return {};
}

}  // namespace mirevast::shopify
