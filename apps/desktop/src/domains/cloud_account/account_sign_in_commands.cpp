#include "domains/cloud_account/account_sign_in_commands.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/sign_up.hpp"
#include "commands/cloud_call.hpp"
#include "commands/secret_args.hpp"
#include "domains/cloud_account/account_sign_in.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"
#include "domains/cloud_account/cloud_account_error_commands.hpp"
#include "domains/cloud_account/password_reset.hpp"
#include "domains/cloud_account/sign_up_refusal.hpp"

namespace mirevast::cloud_account {

namespace {

constexpr auto kOwner = commands::Subsystem::account;

// The address without the blanks a paste brings along; the password stays as typed.
commands::Arg<std::string> trimmed_email(const commands::Call& call) {
  MIREVAST_TRY(const std::string email, commands::required_text(call, "email"));
  return std::string(base::trim_white_space(email));
}

// These commands send nothing without a project address and key.
commands::Arg<cloud::CloudSettings> configured_settings(const commands::Call& call) {
  MIREVAST_TRY(auto settings, commands::stored_cloud_settings(call));
  if (!cloud::is_configured(settings.supabase_url, settings.supabase_anon_key)) {
    return std::unexpected(CloudAccountError{CloudAccountError::Kind::not_set_up, {}});
  }
  return settings;
}

std::expected<SignedInAccount, commands::Failure> password_sign_in(
    commands::Call& call, const cloud::CloudSettings& settings, std::string_view email,
    std::string_view password) {
  auto session = cloud::sign_in_with_password(settings, email, password);
  if (!session) {
    return std::unexpected(sign_in_failure(session.error()));
  }
  return finish_account_sign_in(*call.state, settings, std::move(*session));
}

// {"needsEmailConfirmation", "session"}: true with null, or false with the account.
Json registration_json(const std::optional<SignedInAccount>& account) {
  Json outcome = Json::object();
  outcome["needsEmailConfirmation"] = !account;
  outcome["session"] = account ? signed_in_account_json(*account) : Json(nullptr);
  return outcome;
}

commands::Outcome mirevast_login(commands::Call& call) {
  MIREVAST_TRY(const std::string email, trimmed_email(call));
  MIREVAST_TRY(const auto password, commands::take_secret_text(call, "password"));
  MIREVAST_TRY(const auto settings, configured_settings(call));
  MIREVAST_TRY(const auto account, password_sign_in(call, settings, email, password.view()));
  return signed_in_account_json(account);
}

// The sign-up's own tokens go unused: a password sign-in follows, so that every session of an
// account comes from the same road.
commands::Outcome mirevast_register(commands::Call& call) {
  MIREVAST_TRY(const std::string email, trimmed_email(call));
  MIREVAST_TRY(const auto password, commands::take_secret_text(call, "password"));
  MIREVAST_TRY(const auto settings, configured_settings(call));
  auto outcome = cloud::sign_up_with_password(settings, email, password.view());
  if (!outcome) {
    return std::unexpected(request_failure(outcome.error()));
  }
  switch (outcome->kind) {
    case cloud::SignUpOutcome::Kind::session_issued: {
      MIREVAST_TRY(const auto account, password_sign_in(call, settings, email, password.view()));
      return registration_json(account);
    }
    case cloud::SignUpOutcome::Kind::confirmation_pending:
      return registration_json(std::nullopt);
    case cloud::SignUpOutcome::Kind::refused:
      break;
  }
  return std::unexpected(sign_up_refusal(outcome->error, outcome->body));
}

commands::Outcome mirevast_request_password_reset(commands::Call& call) {
  MIREVAST_TRY(const std::string email, trimmed_email(call));
  MIREVAST_TRY(const auto settings, configured_settings(call));
  MIREVAST_TRY(request_password_reset(settings, email));
  return nullptr;
}

}  // namespace

void register_account_sign_in_commands(commands::CommandRegistry& registry) {
  registry.add({"mirevast_login", commands::Kind::async, kOwner, false, mirevast_login});
  registry.add({"mirevast_register", commands::Kind::async, kOwner, false, mirevast_register});
  registry.add({"mirevast_request_password_reset", commands::Kind::async, kOwner, false,
                mirevast_request_password_reset});
}

}  // namespace mirevast::cloud_account
