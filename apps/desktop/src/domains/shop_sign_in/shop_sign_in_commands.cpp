#include "domains/shop_sign_in/shop_sign_in_commands.hpp"

#include "base/random_token.hpp"
#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "commands/cloud_call.hpp"
#include "commands/secret_args.hpp"
#include "domains/cloud_account/cloud_account_error_commands.hpp"
#include "domains/shop_sign_in/auth_deep_link.hpp"
#include "domains/shop_sign_in/auth_status.hpp"
#include "domains/shop_sign_in/login_page.hpp"
#include "domains/shop_sign_in/pending_logins.hpp"
#include "domains/shop_sign_in/shop_session.hpp"
#include "domains/shop_sign_in/shop_sign_in_cloud.hpp"
#include "domains/shop_sign_in/start_answer.hpp"
#include "platform/url_opener.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::shop_sign_in {

namespace {

using CommandKind = cloud_account::CloudAccountError::Kind;
constexpr auto kOwner = commands::Subsystem::account;
constexpr std::size_t kStateBytes = 32;

// The shop functions need their address and the publishable key; the cloud switch does not
// matter to them.
commands::Arg<cloud::CloudSettings> functions_settings(const commands::Call& call) {
  MIREVAST_TRY(auto settings, commands::stored_cloud_settings(call));
  if (!cloud::is_configured(settings.functions_base_url, settings.supabase_anon_key)) {
    return std::unexpected(
        cloud_account::CloudAccountError{CommandKind::functions_not_configured, {}});
  }
  return settings;
}

commands::Outcome login_with_shopify_password(commands::Call& call) {
  MIREVAST_TRY(const std::string email, commands::required_text(call, "email"));
  MIREVAST_TRY(const auto password, commands::take_secret_text(call, "password"));
  MIREVAST_TRY(const auto settings, functions_settings(call));
  MIREVAST_TRY(const auto answer, request_password_login(settings, email, password.view()));
  MIREVAST_TRY(auto response, read_password_login_answer(answer.status, answer.body));
  MIREVAST_TRY(const auto account, store_shop_session(*call.state, settings, std::move(response)));
  return cloud_account::signed_in_account_json(account);
}

commands::Outcome get_shopify_auth_status(commands::Call& call) {
  MIREVAST_TRY(const auto settings, functions_settings(call));
  MIREVAST_TRY(const auto answer, fetch_shopify_auth_status(settings));
  MIREVAST_TRY(const auto status, read_auth_status_answer(answer.status, answer.body));
  return auth_status_json(status);
}

// The start is pending from before the page opens, so a return that comes quickly still finds
// it; a page that could not be opened takes its start along.
commands::Outcome start_shopify_customer_login(commands::Call& call) {
  MIREVAST_TRY(const auto settings, functions_settings(call));
  if (!call.state->platform.opener) {
    return std::unexpected(cloud_account::CloudAccountError{CommandKind::browser_not_opened,
                                                            "kein Programm zum Öffnen"});
  }
  const auto random = base::random_hex_token(kStateBytes);
  if (!random) {
    return std::unexpected(cloud_account::CloudAccountError{CommandKind::no_random_source, {}});
  }
  const std::string state = sign_in_state(runtime::named_profile(call.state->data_dir), *random);
  MIREVAST_TRY(const auto answer, request_auth_start(settings, state));
  MIREVAST_TRY(const auto start, read_auth_start_answer(answer.status, answer.body));
  MIREVAST_TRY(checked_login_page(start.login_url));
  pending_logins().add(state, start.transaction_id);
  if (auto opened = call.state->platform.opener->open_url(start.login_url); !opened) {
    pending_logins().remove(state);
    return std::unexpected(
        cloud_account::CloudAccountError{CommandKind::browser_not_opened, opened.error().detail});
  }
  return Json{{"transactionId", start.transaction_id}};
}

commands::Outcome complete_shopify_customer_login(commands::Call& call) {
  MIREVAST_TRY(const auto ticket, commands::take_secret_text(call, "ticket"));
  MIREVAST_TRY(const auto settings, functions_settings(call));
  if (!pending_logins().take_returned_ticket(ticket.view())) {
    return std::unexpected(cloud_account::CloudAccountError{CommandKind::no_pending_login, {}});
  }
  MIREVAST_TRY(const auto answer, request_session_exchange(settings, ticket.view()));
  MIREVAST_TRY(auto response, read_ticket_exchange_answer(answer.status, answer.body));
  MIREVAST_TRY(const auto account, store_shop_session(*call.state, settings, std::move(response)));
  return cloud_account::signed_in_account_json(account);
}

}  // namespace

void register_shop_sign_in_commands(commands::CommandRegistry& registry) {
  registry.add({"login_with_shopify_password", commands::Kind::async, kOwner, false,
                login_with_shopify_password});
  registry.add(
      {"get_shopify_auth_status", commands::Kind::async, kOwner, false, get_shopify_auth_status});
  registry.add({"start_shopify_customer_login", commands::Kind::async, kOwner, false,
                start_shopify_customer_login});
  registry.add({"complete_shopify_customer_login", commands::Kind::async, kOwner, false,
                complete_shopify_customer_login});
}

}  // namespace mirevast::shop_sign_in
