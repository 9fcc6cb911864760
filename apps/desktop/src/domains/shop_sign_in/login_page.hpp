#pragma once
// Which login page the browser sign-in opens: only an https address. Another scheme (file:,
// javascript:, a program's own scheme) could make the desktop run or show something that is
// not the store's page, so it is refused and nothing is opened.

#include <expected>
#include <string_view>

#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::shop_sign_in {

std::expected<void, cloud_account::CloudAccountError> checked_login_page(std::string_view url);

}  // namespace mirevast::shop_sign_in
