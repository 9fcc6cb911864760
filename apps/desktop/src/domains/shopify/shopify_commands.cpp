/*
 * Answers the page's shop and subscription commands and registers them by name. A handler reads
 * its arguments, obtains the application state or a cloud session, calls one domain function and
 * turns the result into JSON; MIREVAST_TRY leaves it at the first failure. Cloud reads answer null
 * when there is no cloud session to use, while cloud writes need one and fail without it. The
 * handlers keep nothing between calls.
 */
#include "domains/shopify/shopify_commands.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/record_argument.hpp"
#include "commands/secret_args.hpp"
#include "domains/commerce/cloud_subscriptions.hpp"
#include "domains/commerce/commerce_cloud.hpp"
#include "domains/commerce/commerce_error_commands.hpp"
#include "domains/commerce/local_subscriptions.hpp"
#include "domains/shopify/cloud_shop_sync.hpp"
#include "domains/shopify/connect_shop.hpp"
#include "domains/shopify/disconnect_shop.hpp"
#include "domains/shopify/shop_app_settings.hpp"
#include "domains/shopify/shop_reads.hpp"
#include "domains/shopify/shop_status.hpp"
#include "domains/shopify/shopify_access.hpp"
#include "domains/shopify/shopify_error_commands.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::shopify {

namespace {

constexpr auto kOwner = commands::Subsystem::shopify;

using commands::Arg;
using commands::Outcome;

// Shared by the local and the cloud create, so both accept the same "input" record.
Arg<commerce::CreateSubscriptionInput> read_input(const commands::Call& call) {
  return commands::read_record_argument(call, "input", commerce::create_subscription_input_form());
}

// A cloud write's failure; one whose answer was lost says so, for the page to re-list.
commands::Failure cloud_write_failure(commerce::CommerceCallFailure failure) {
  return commerce::to_failure(commerce::commerce_error(std::move(failure)));
}

Outcome list_subscriptions_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto records, commerce::list_local_subscriptions(*state));
  return json_list(records, commerce::subscription_json);
}

// The input is read before the state is asked for, so a malformed record is refused without
// touching the table. The answer is the subscription as created, not an echo of the input.
Outcome create_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const auto input, read_input(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto created, commerce::create_local_subscription(*state, input));
  return commerce::subscription_json(created);
}

// A local subscription is named by an integer id, whereas the cloud commands below take the same
// "subscriptionId" argument as text.
Outcome set_subscription_status_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "subscriptionId"));
  MIREVAST_TRY(const std::string status, commands::required_text(call, "status"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(commerce::set_local_subscription_status(*state, id, status));
  // Null is the plain success of a command that has nothing to report.
  return Json(nullptr);
}

Outcome delete_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "subscriptionId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(commerce::delete_local_subscription(*state, id));
  return Json(nullptr);
}

// The sum stays an integer number of cents, so 1999 is answered as 1999 and not as 19.99.
Outcome monthly_recurring_revenue_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::int64_t cents, commerce::local_monthly_recurring_cents(*state));
  return Json(cents);
}

// Three outcomes come from the session lookup: a failure ends the command, an empty result answers
// null, and a session leads to the fetch.
Outcome list_cloud_customer_subscriptions_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  // The token is lent as a view into `cloud`, which therefore has to outlive the call.
  MIREVAST_TRY(const auto rows, commerce::fetch_cloud_customer_subscriptions(
                                    cloud->settings, cloud->session.access_token.view()));
  return Json(rows);
}

// A value out of bounds never reaches the backend.
Arg<void> checked(std::expected<void, commerce::CommerceError> check) {
  // Rewraps a commerce check's error as a command failure, which lets a handler leave through
  // MIREVAST_TRY.
  if (!check) {
    return std::unexpected(commerce::to_failure(check.error()));
  }
  return {};
}

// The order matters: the record is read, its bounds are checked, and only then is the cloud
// session obtained, so a bad value costs no session lookup and no request.
Outcome create_cloud_customer_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const auto input, read_input(call));
  MIREVAST_TRY(checked(commerce::check_subscription_input(input)));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  auto created = commerce::add_cloud_customer_subscription(
      cloud.settings, cloud.session.access_token.view(), input);
  // Handled by hand rather than by MIREVAST_TRY, because a write's failure has to pass through
  // cloud_write_failure to keep the lost-answer case recognisable.
  if (!created) {
    return std::unexpected(cloud_write_failure(std::move(created).error()));
  }
  // The mapper works on lists, so the single row goes in as a list of one and front() takes its
  // mapped form out again. This relies on the mapper giving an entry for the row, as front() needs
  // a non-empty result.
  return commerce::map_customer_subscription_rows({std::move(*created)}).front();
}

// The status is checked here before a session is sought; the id is only required to be present as
// text and is passed on as it came.
Outcome set_cloud_customer_subscription_status_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "subscriptionId"));
  MIREVAST_TRY(const std::string status, commands::required_text(call, "status"));
  MIREVAST_TRY(checked(commerce::check_subscription_status(status)));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  auto changed = commerce::update_cloud_customer_subscription_status(
      cloud.settings, cloud.session.access_token.view(), id, status);
  if (!changed) {
    return std::unexpected(cloud_write_failure(std::move(changed).error()));
  }
  // Same list of one as in the create command: the answer is the row the backend returned, so the
  // page sees the stored status rather than the requested one.
  return commerce::map_customer_subscription_rows({std::move(*changed)}).front();
}

Outcome delete_cloud_customer_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "subscriptionId"));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  auto removed = commerce::remove_cloud_customer_subscription(
      cloud.settings, cloud.session.access_token.view(), id);
  // A removal is a write too, so its failure takes the same path as those of create and status
  // change.
  if (!removed) {
    return std::unexpected(cloud_write_failure(std::move(removed).error()));
  }
  return Json(nullptr);
}

// Null and 0 mean different things here: null says there was no cloud session to ask, 0 is a real
// sum of no cents.
Outcome monthly_recurring_revenue_cloud_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const std::int64_t cents, commerce::cloud_monthly_recurring_cents(
                                             cloud->settings, cloud->session.access_token.view()));
  return Json(cents);
}

// Copies a shop connection into the cloud account. The arguments are written straight into
// `fields`; when one is missing the command ends and the partly filled record is dropped.
Outcome sync_shop_connection_to_cloud_command(commands::Call& call) {
  commerce::ShopConnectionFields fields;
  MIREVAST_TRY(fields.shop_domain, commands::required_text(call, "shopDomain"));
  MIREVAST_TRY(fields.client_id, commands::required_text(call, "clientId"));
  MIREVAST_TRY(fields.scope, commands::required_text(call, "scope"));
  // The one field that may be left out; the other three end the command when they are absent.
  MIREVAST_TRY(fields.shop_name, commands::optional_text(call, "shopName"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  // Has to stand before the upsert: a failure here ends the command while the cloud copy is still
  // untouched.
  MIREVAST_TRY(require_connected_here(*state, fields.shop_domain));
  MIREVAST_TRY(const auto stored, commerce::upsert_cloud_shop_connection(
                                      cloud.settings, cloud.session.access_token.view(), fields));
  // Built from the row the cloud stored, not from the fields that were sent.
  return commerce::shop_connection_json(stored);
}

Outcome get_cloud_shop_connection_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto row, commerce::fetch_cloud_shop_connection(
                                   cloud->settings, cloud->session.access_token.view()));
  // The second way to null: a session exists but the account has no connection row. The answer
  // alone does not tell this from the missing session above.
  if (!row) {
    return Json(nullptr);
  }
  return commerce::shop_connection_json(*row);
}

// Names no shop: settings and session token are all that is passed. Unlike the reads, it fails
// without a session instead of answering null, so a removal that did not happen is not taken for a
// success.
Outcome disconnect_cloud_shop_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(
      commerce::remove_cloud_shop_connection(cloud.settings, cloud.session.access_token.view()));
  return Json(nullptr);
}

Outcome get_shopify_settings_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const ShopifyAppSettings settings, load_shopify_app_settings(*state));
  return shopify_settings_json(settings);
}

Outcome save_shopify_credentials_command(commands::Call& call) {
  MIREVAST_TRY(const std::string domain, commands::required_text(call, "shopDomain"));
  MIREVAST_TRY(const std::string client_id, commands::required_text(call, "clientId"));
  // Read after the two required texts, so a call that lacks one of them ends before the secret is
  // taken. It may be absent, and it is not const because it is moved into the save rather than
  // copied.
  MIREVAST_TRY(auto secret, commands::take_optional_secret_text(call, "clientSecret"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(save_shopify_app_settings(*state, domain, client_id, std::move(secret)));
  return Json(nullptr);
}

Outcome get_shopify_connection_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The scope is resolved once per call and handed down, so the lookup works for the account
  // signed in at this moment.
  MIREVAST_TRY(const std::string scope, shop_account_scope(*state));
  MIREVAST_TRY(const auto connection, load_account_connection(*state, scope));
  // No connection for the account is an ordinary answer, not a failure.
  return connection ? shopify_connection_json(*connection) : Json(nullptr);
}

// Reads only a status for the account and answers it as a bare JSON string, where the command
// above gives the whole connection.
Outcome get_shopify_status_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, shop_account_scope(*state));
  MIREVAST_TRY(const ConnectionStatus status, shopify_connection_status(*state, scope));
  return Json(connection_status_text(status));
}

// Takes no arguments: the flow gets nothing but the application state, so whatever it needs has to
// be reachable from there.
Outcome connect_shopify_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const ShopInfo info, connect_shopify_flow(*state));
  return shop_info_json(info);
}

// Separate from disconnect_cloud_shop, which drops the cloud copy: this handler obtains no cloud
// session and passes only the application state.
Outcome disconnect_shopify_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(disconnect_shopify(*state));
  return Json(nullptr);
}

// Answers in the same JSON shape as connect_shopify, so the page can treat both results alike.
Outcome refresh_shopify_shop_info_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const ShopInfo info, refresh_shopify_shop_info(*state));
  return shop_info_json(info);
}

Outcome list_shopify_customers_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto customers, list_shopify_customers(*state));
  return json_list(customers, shopify_customer_json);
}

}  // namespace

// Adds every command of this domain to the registry from one table. The strings are the names
// callers use, so changing one breaks its callers, and a handler without a row here cannot be
// reached by name.
void register_shopify_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  const struct {
    const char* name;
    commands::Handler handler;
  } all[] = {
      {"list_subscriptions", list_subscriptions_command},
      {"create_subscription", create_subscription_command},
      {"set_subscription_status", set_subscription_status_command},
      {"delete_subscription", delete_subscription_command},
      {"monthly_recurring_revenue", monthly_recurring_revenue_command},
      {"list_cloud_customer_subscriptions", list_cloud_customer_subscriptions_command},
      {"create_cloud_customer_subscription", create_cloud_customer_subscription_command},
      {"set_cloud_customer_subscription_status", set_cloud_customer_subscription_status_command},
      {"delete_cloud_customer_subscription", delete_cloud_customer_subscription_command},
      {"monthly_recurring_revenue_cloud", monthly_recurring_revenue_cloud_command},
      {"sync_shop_connection_to_cloud", sync_shop_connection_to_cloud_command},
      {"get_cloud_shop_connection", get_cloud_shop_connection_command},
      {"disconnect_cloud_shop", disconnect_cloud_shop_command},
      {"get_shopify_settings", get_shopify_settings_command},
      {"save_shopify_credentials", save_shopify_credentials_command},
      {"get_shopify_connection", get_shopify_connection_command},
      {"get_shopify_status", get_shopify_status_command},
      {"connect_shopify", connect_shopify_command},
      {"disconnect_shopify", disconnect_shopify_command},
      {"refresh_shopify_shop_info", refresh_shopify_shop_info_command},
      {"list_shopify_customers", list_shopify_customers_command},
  };
  for (const auto& command : all) {
    // The table ends with this function, but the names are string literals that last as long as
    // the program, and the entry receives its own copy of the handler. Kind, owner and the flag
    // are the same for the whole table; a command that needs other values needs its own column or
    // its own add().
    registry.add({command.name, Kind::async, kOwner, false, command.handler});
  }
}

}  // namespace mirevast::shopify
