#pragma once
// Asking the authentication service to mail a password-reset link: POST "/auth/v1/recover"
// with the address, the publishable key and no bearer token. What the status means is the
// caller's business; the service answers the same for known and unknown addresses.

#include <expected>
#include <string_view>

#include "cloud/cloud_error.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::cloud {

// Not configured: nothing is sent. Not sent or no answer: `unreachable`.
std::expected<HostedAnswer, CloudError> request_password_recovery(const CloudSettings& settings,
                                                                  std::string_view email);

}  // namespace mirevast::cloud
