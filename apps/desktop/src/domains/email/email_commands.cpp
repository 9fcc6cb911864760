/*
 * Registers the command that sends a test message and picks its route at call time. The arguments
 * are validated first, then the application state and the stored cloud settings are fetched, and
 * the enabled flag selects the hosted or the direct sender. Both routes answer a JSON null on
 * success.
 */
#include "domains/email/email_commands.hpp"

#include "base/mailbox.hpp"
#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "domains/email/email_error_commands.hpp"
#include "domains/email/resend_email.hpp"
#include "runtime/app_state.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::email {

namespace {

constexpr auto kOwner = commands::Subsystem::research;

using commands::Arg;

Arg<TestEmail> test_email_arguments(const commands::Call& call) {
  MIREVAST_TRY(std::string from, commands::required_text(call, "from"));
  MIREVAST_TRY(std::string to, commands::required_text(call, "to"));
  // Each text must be exactly one mailbox, so a list of two recipients is turned down here, before
  // settings or keys are read.
  if (!base::is_single_mailbox(from) || !base::is_single_mailbox(to)) {
    return std::unexpected(to_failure(EmailError{EmailError::Kind::invalid_address, {}}));
  }
  return TestEmail{std::move(from), std::move(to)};
}

commands::Outcome send_hosted(const commands::Call& call, const cloud::CloudSettings& settings,
                              const TestEmail& email) {
  MIREVAST_TRY(const auto session, commands::current_session(call, settings));
  // Getting the session can succeed and still yield none; that case ends here, before a request is
  // made.
  if (!session) {
    return std::unexpected(commands::command_error(std::string(cloud::kSignInRequired)));
  }
  MIREVAST_TRY(send_hosted_test_email(settings, session->access_token.view(), email));
  return Json(nullptr);
}

commands::Outcome send_direct(runtime::AppState& state, const TestEmail& email) {
  MIREVAST_TRY(send_direct_test_email(*state.secrets, build_info::kEmailApiUrl, email));
  return Json(nullptr);
}

commands::Outcome send_test_email_command(commands::Call& call) {
  MIREVAST_TRY(const TestEmail email, test_email_arguments(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Read on each call, so a changed cloud switch applies to the next test message.
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  return settings.enabled ? send_hosted(call, settings, email) : send_direct(*state, email);
}

}  // namespace

void register_email_commands(commands::CommandRegistry& registry) {
  registry.add({"send_test_email", commands::Kind::async, kOwner, false, send_test_email_command});
}

}  // namespace mirevast::email
