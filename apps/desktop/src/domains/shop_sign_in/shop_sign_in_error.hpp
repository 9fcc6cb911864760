#pragma once
// The one error of the shop-customer sign-in: why a password sign-in, a browser sign-in or the
// status question did not go through. Each kind carries the German text the user reads and,
// where the front end picks a screen by it, a machine-readable code.

#include <optional>
#include <string>

#include "cloud/cloud_error.hpp"
#include "commands/command_error.hpp"

namespace mirevast::shop_sign_in {

struct ShopSignInError {
  enum class Kind {
    not_configured,                // the functions address or the publishable key is blank
    auth_provider_not_configured,  // the hosted side has no shop sign-in set up
    invalid_or_expired_ticket,
    invalid_credentials,
    unreachable,            // detail: the transport's text
    unexpected_response,    // detail: the reason, the body, or why the answer was unreadable
    browser_not_opened,     // detail: the opener's text
    login_address_refused,  // the start answered an address that is not https
    no_pending_login,       // a return link or ticket that no sign-in of this run started
    no_random_source,       // no state could be drawn for a browser sign-in
  };
  Kind kind;
  std::string detail;

  bool operator==(const ShopSignInError&) const = default;
};

std::string describe(const ShopSignInError& error);
std::optional<std::string> error_code(const ShopSignInError& error);
commands::CommandError to_failure(const ShopSignInError& error);

// A request to the shop functions that was not sent or not answered.
ShopSignInError request_failure(const cloud::CloudError& error);

}  // namespace mirevast::shop_sign_in
