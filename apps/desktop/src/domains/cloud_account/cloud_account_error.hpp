#pragma once
// The one error of the account commands: why a sign-in, a registration or a reset mail did not
// go through. Each kind carries the German text the user reads and, where the front end must
// pick a screen for it, a machine-readable code.

#include <optional>
#include <string>

#include "cloud/auth_client.hpp"
#include "cloud/cloud_error.hpp"
#include "commands/command_error.hpp"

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
  };
  Kind kind;
  std::string detail;

  bool operator==(const CloudAccountError&) const = default;
};

std::string describe(const CloudAccountError& error);
std::optional<std::string> error_code(const CloudAccountError& error);
commands::CommandError to_failure(const CloudAccountError& error);

// A failed password sign-in in the account commands' terms.
CloudAccountError sign_in_failure(const cloud::CloudAuthError& error);
// A sign-up or recovery request that was not sent or not answered.
CloudAccountError request_failure(const cloud::CloudError& error);

}  // namespace mirevast::cloud_account
