/*
 * Accepts an address only if it parses, has the scheme https and names a host; the error does not
 * repeat the refused address.
 */
#include "domains/shop_sign_in/login_page.hpp"

#include "net/url_parts.hpp"

namespace mirevast::shop_sign_in {

std::expected<void, cloud_account::CloudAccountError> checked_login_page(std::string_view url) {
  const auto parts = net::parse_url(url);
  if (!parts || parts->scheme != "https" || parts->host.empty()) {
    return std::unexpected(cloud_account::CloudAccountError{
        cloud_account::CloudAccountError::Kind::login_address_refused, {}});
  }
  return {};
}

}  // namespace mirevast::shop_sign_in
