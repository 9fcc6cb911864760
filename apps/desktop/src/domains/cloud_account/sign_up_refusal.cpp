#include "domains/cloud_account/sign_up_refusal.hpp"

#include "logging/log_redaction.hpp"
#include "logging/logging.hpp"

namespace mirevast::cloud_account {

namespace {

using RefusalKind = CloudAccountError::Kind;

struct CodeRule {
  std::string_view code;
  RefusalKind kind;
};

// Ahead of the marker: they say more about what the user can do.
constexpr CodeRule kFirstRules[] = {
    {"email_exists", RefusalKind::email_already_registered},
    {"user_already_exists", RefusalKind::email_already_registered},
    {"weak_password", RefusalKind::weak_password},
    {"email_address_invalid", RefusalKind::invalid_email},
};

}  // namespace

CloudAccountError sign_up_refusal(const cloud::GoTrueError& error, std::string_view body) {
  const std::string code = error.error_code.value_or("");
  for (const CodeRule& rule : kFirstRules) {
    if (code == rule.code) {
      return {rule.kind, {}};
    }
  }
  if (body.find(kBlockedAddressMarker) != std::string_view::npos) {
    return {RefusalKind::account_blocked, {}};
  }
  if (code == "over_email_send_rate_limit") {
    return {RefusalKind::email_rate_limited, {}};
  }
  // The service's own message is English: the log keeps it, the user reads ours.
  if (error.message) {
    logging::warn("mirevast::cloud_account", "sign-up refused",
                  {{"code", logging::outside_text(code)},
                   {"message", logging::outside_text(*error.message)}});
  }
  return {RefusalKind::sign_up_refused, "Registrierung fehlgeschlagen."};
}

}  // namespace mirevast::cloud_account
