#include "domains/cloud_account/cloud_session_commands.hpp"

#include "base/try.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/session_store.hpp"
#include "cloud/sign_up.hpp"
#include "commands/cloud_call.hpp"
#include "commands/secret_args.hpp"
#include "domains/cloud_account/account_sign_in.hpp"
#include "domains/cloud_account/cloud_account_error_commands.hpp"
#include "domains/cloud_account/shop_session_revoke.hpp"
#include "domains/cloud_account/sign_up_refusal.hpp"

namespace mirevast::cloud_account {

namespace {

constexpr auto kOwner = commands::Subsystem::cloud;

// {"authenticated", "email", "cloudEnabled"}: signed in exactly when there is an address.
Json session_status(const std::optional<std::string>& email, const cloud::CloudSettings& settings) {
  Json status = Json::object();
  status["authenticated"] = email.has_value();
  status["email"] = or_null(email);
  status["cloudEnabled"] = settings.enabled;
  return status;
}

std::optional<std::string> email_of(const std::optional<cloud::CloudSession>& session) {
  return session ? std::optional(session->email) : std::nullopt;
}

// The sign-up's status also says whether the new address waits for its confirmation.
Json sign_up_status(const std::optional<std::string>& email, const cloud::CloudSettings& settings,
                    bool needs_confirmation) {
  Json status = session_status(email, settings);
  status["needsEmailConfirmation"] = needs_confirmation;
  return status;
}

commands::Outcome cloud_login(commands::Call& call) {
  MIREVAST_TRY(const std::string email, commands::required_text(call, "email"));
  MIREVAST_TRY(const auto password, commands::take_secret_text(call, "password"));
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  MIREVAST_TRY(auto session, cloud::sign_in_with_password(settings, email, password.view()));
  MIREVAST_TRY(const auto account,
               finish_account_sign_in(*call.state, settings, std::move(session)));
  return session_status(account.email, settings);
}

// Nothing is stored while the address waits for its confirmation: the status is the one an
// earlier sign-in left.
commands::Outcome cloud_signup(commands::Call& call) {
  MIREVAST_TRY(const std::string email, commands::required_text(call, "email"));
  MIREVAST_TRY(const auto password, commands::take_secret_text(call, "password"));
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  MIREVAST_TRY(auto outcome, cloud::sign_up_with_password(settings, email, password.view()));
  switch (outcome.kind) {
    case cloud::SignUpOutcome::Kind::session_issued: {
      MIREVAST_TRY(auto session, std::move(outcome.session));
      MIREVAST_TRY(const auto account,
                   finish_account_sign_in(*call.state, settings, std::move(session)));
      return sign_up_status(account.email, settings, false);
    }
    case cloud::SignUpOutcome::Kind::confirmation_pending: {
      MIREVAST_TRY(const auto stored, cloud::load_cloud_session(*call.state->secrets));
      return sign_up_status(email_of(stored), settings, true);
    }
    case cloud::SignUpOutcome::Kind::refused:
      break;
  }
  return std::unexpected(sign_up_refusal(outcome.error, outcome.body));
}

// The stored session is deleted however the requests to the service fare, so that signing out
// works without a connection.
commands::Outcome cloud_logout(commands::Call& call) {
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  platform::SecretStore& secrets = *call.state->secrets;
  MIREVAST_TRY(const auto stored, cloud::load_cloud_session(secrets));
  if (stored) {
    revoke_shop_session(settings, stored->access_token.view());
    (void)cloud::sign_out_cloud(settings, stored->access_token.view());
  }
  MIREVAST_TRY(cloud::delete_cloud_session(secrets));
  return nullptr;
}

commands::Outcome get_cloud_session_status(commands::Call& call) {
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  MIREVAST_TRY(const auto session, cloud::current_cloud_session(*call.state->secrets, settings));
  return session_status(email_of(session), settings);
}

commands::Outcome voice_backend_token(commands::Call& call) {
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  MIREVAST_TRY(const auto session, cloud::current_cloud_session(*call.state->secrets, settings));
  return session ? Json(session->access_token.view()) : Json(nullptr);
}

}  // namespace

void register_cloud_session_commands(commands::CommandRegistry& registry) {
  registry.add({"cloud_login", commands::Kind::async, kOwner, false, cloud_login});
  registry.add({"cloud_signup", commands::Kind::async, kOwner, false, cloud_signup});
  registry.add({"cloud_logout", commands::Kind::async, kOwner, false, cloud_logout});
  registry.add(
      {"get_cloud_session_status", commands::Kind::async, kOwner, false, get_cloud_session_status});
  registry.add({"voice_backend_token", commands::Kind::async, kOwner, false, voice_backend_token});
}

}  // namespace mirevast::cloud_account
