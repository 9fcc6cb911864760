#include "domains/cloud_account/password_reset.hpp"

#include <fmt/format.h>

#include "cloud/password_recovery.hpp"

namespace mirevast::cloud_account {

namespace {

constexpr int kTooManyRequests = 429;

}  // namespace

std::expected<void, CloudAccountError> request_password_reset(const cloud::CloudSettings& settings,
                                                              std::string_view email) {
  auto answer = cloud::request_password_recovery(settings, email);
  if (!answer) {
    return std::unexpected(request_failure(answer.error()));
  }
  if (answer->status == kTooManyRequests) {
    return std::unexpected(CloudAccountError{CloudAccountError::Kind::email_rate_limited, {}});
  }
  if (answer->status >= 500) {
    return std::unexpected(CloudAccountError{
        CloudAccountError::Kind::unexpected_response,
        answer->body.empty() ? fmt::format("status {}", answer->status) : std::move(answer->body)});
  }
  return {};
}

}  // namespace mirevast::cloud_account
