#pragma once
// Asking for a password-reset mail. The service's refusals of the address stay unspoken, so
// that the answer does not tell whether an account exists; a rate limit is reported, and so is
// a request that never reached a working service.

#include <expected>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::cloud_account {

// Done for 2xx and for 4xx other than 429; 429 is `email_rate_limited`; 5xx is an unexpected
// answer with the service's body; not sent or no answer is `unreachable`.
std::expected<void, CloudAccountError> request_password_reset(const cloud::CloudSettings& settings,
                                                              std::string_view email);

}  // namespace mirevast::cloud_account
