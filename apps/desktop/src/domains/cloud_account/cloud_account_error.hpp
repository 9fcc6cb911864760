#pragma once
// The one error of the account commands: why a sign-in (by e-mail, or as a shop customer by
// password or in the browser), a registration or a reset mail did not go through. Each kind carries
// the German text the user reads and, where the front end must pick a screen for it, a
// machine-readable code.

#include <optional>
#include <string>

#include "cloud/auth_client.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"

namespace mirevast::cloud_account {

struct CloudAccountError {
  enum class Kind {
    not_set_up,           // the build carries no project address or key
    invalid_credentials,  // the service refused the address and password
    unreachable,          // detail: what went wrong on the way
    unexpected_response,  // detail: the service's message or why its answer was unreadable
    account_suspended,    // the account's state blocks it
    email_already_registered,
    weak_password,
    invalid_email,
    account_blocked,  // the service refuses a new account for this address
    email_rate_limited,
    sign_up_refused,  // detail: the service's message, shown as it is
    // The shop-customer sign-in's own cases.
    functions_not_configured,      // the functions address or the publishable key is blank
    auth_provider_not_configured,  // the hosted side has no shop sign-in set up
    invalid_or_expired_ticket,
    no_pending_login,       // a return link or ticket that no browser sign-in of this run started
    login_address_refused,  // the start answered a login page that is not https
    browser_not_opened,     // detail: the opener's text
    no_random_source,       // no state could be drawn for a browser sign-in
    answer_too_large,       // the service's answer passed its size limit
    session_not_stored,     // cause: why the new session could not be stored
  };
  Kind kind;
  std::string detail;
  std::optional<cloud::SessionError> session_cause = {};

  bool operator==(const CloudAccountError&) const = default;
};

std::string describe(const CloudAccountError& error);
std::optional<std::string> error_code(const CloudAccountError& error);

// A failed password sign-in in the account commands' terms.
CloudAccountError sign_in_failure(const cloud::CloudAuthError& error);
// A sign-up or recovery request that was not sent or not answered.
CloudAccountError request_failure(const cloud::CloudError& error);

}  // namespace mirevast::cloud_account
