/*
 * Connects the front end's payout commands to the local store, the hosted backend and the drafting
 * of a payout from text. A handler reads its arguments, gets the app state or the signed-in cloud
 * session, makes one domain call and turns the result into JSON. The first step that fails ends
 * the command, so nothing is read or written while an argument is missing. Handlers are private to
 * this file and are reached through the registry, which the function at the end fills.
 */
#include "domains/payouts/payouts_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/list_window_arg.hpp"
#include "domains/payouts/cloud_payouts.hpp"
#include "domains/payouts/local_payouts.hpp"
#include "domains/payouts/payout_analytics.hpp"
#include "domains/payouts/payout_from_text.hpp"
#include "domains/payouts/payouts_error_commands.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::payouts {

namespace {

constexpr auto kOwner = commands::Subsystem::payouts;

using commands::Arg;

// Takes the four days as plain text and stops at the first one missing. Whether they are real
// dates is left to the analytics, which check them before reading any payout.
Arg<PayoutPeriods> read_periods(const commands::Call& call) {
  PayoutPeriods periods;
  MIREVAST_TRY(periods.current_from, commands::required_text(call, "currentFrom"));
  MIREVAST_TRY(periods.current_to, commands::required_text(call, "currentTo"));
  MIREVAST_TRY(periods.previous_from, commands::required_text(call, "previousFrom"));
  MIREVAST_TRY(periods.previous_to, commands::required_text(call, "previousTo"));
  return periods;
}

// The day, amount and description every write carries.
struct PayoutValues {
  std::string occurred_on;
  // Whole cents, never a fraction: 12.50 is sent as 1250.
  std::int64_t amount_cents = 0;
  std::string description;
};

// Shared by the local and the cloud writes, so both expect the same argument names. It only makes
// sure the values are there; whether an amount or a day is acceptable is decided further down.
Arg<PayoutValues> read_values(const commands::Call& call) {
  PayoutValues values;
  MIREVAST_TRY(values.occurred_on, commands::required_text(call, "occurredOn"));
  MIREVAST_TRY(values.amount_cents, commands::required_int(call, "amountCents"));
  MIREVAST_TRY(values.description, commands::required_text(call, "description"));
  return values;
}

commands::Outcome list_payouts_command(commands::Call& call) {
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The window decides the shape of the answer. With one, the caller gets a page put together with
  // its window; without one, the bare list of all payouts.
  if (window) {
    MIREVAST_TRY(const base::ListPageText page, payouts_page_text(*state, *window));
    return base::prewritten_json(base::page_answer_text(page, *window));
  }
  MIREVAST_TRY(const std::string text, payouts_json_text(*state));
  // The list is already JSON text at this point, so it is handed on as such and not built up again
  // as a Json value.
  return base::prewritten_json(text);
}

commands::Outcome list_payouts_in_range_command(commands::Call& call) {
  MIREVAST_TRY(const std::string from, commands::required_text(call, "from"));
  MIREVAST_TRY(const std::string to, commands::required_text(call, "to"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto payouts, list_payouts_in_range(*state, from, to));
  // Unlike the full list, the range comes back as records, which are turned into JSON one by one.
  return json_list(payouts, payout_record_json);
}

commands::Outcome create_payout_command(commands::Call& call) {
  // Not const, because its texts are moved into the payout below.
  MIREVAST_TRY(PayoutValues values, read_values(call));
  MIREVAST_TRY(std::string currency, commands::required_text(call, "currency"));
  MIREVAST_TRY(auto customer_reference, commands::optional_text(call, "customerReference"));
  MIREVAST_TRY(const auto operation_id, commands::optional_text(call, "agentOperationId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The braces fill the members by position. Currency and description are both texts, so swapping
  // them would still compile and store each in the other's place.
  const NewPayout payout{std::move(values.occurred_on), values.amount_cents, std::move(currency),
                         std::move(customer_reference), std::move(values.description)};
  // The operation id travels beside the payout here, whereas the cloud variant carries it as a
  // member of the payout.
  MIREVAST_TRY(const PayoutRecord created, create_payout(*state, payout, operation_id));
  return payout_record_json(created);
}

commands::Outcome update_payout_command(commands::Call& call) {
  // Local payouts have a numeric id, cloud payouts a text one, so the two kinds of command cannot
  // share an id argument.
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const PayoutValues values, read_values(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const PayoutRecord changed, update_payout(*state, id, values.occurred_on,
                                                         values.amount_cents, values.description));
  return payout_record_json(changed);
}

commands::Outcome delete_payout_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  // The confirmation must be sent explicitly, as leaving it out fails the command. Its value is
  // not judged here but passed on to the delete.
  MIREVAST_TRY(const bool confirm, commands::required_bool(call, "confirm"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(delete_payout(*state, id, confirm));
  return Json(nullptr);
}

commands::Outcome payout_period_analytics_command(commands::Call& call) {
  MIREVAST_TRY(const PayoutPeriods periods, read_periods(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto analytics, local_payout_period_analytics(*state, periods));
  return payout_period_analytics_json(analytics);
}

commands::Outcome cloud_payout_period_analytics_command(commands::Call& call) {
  MIREVAST_TRY(const PayoutPeriods periods, read_periods(call));
  // Three outcomes: an error ends the command, an empty result means the cloud is not in use, and
  // otherwise settings and session are there for the call.
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    // Null stands for "no cloud" and is not an error. It also differs from analytics with zero
    // totals, which mean that the cloud was asked and had nothing to add up.
    return Json(nullptr);
  }
  MIREVAST_TRY(
      const auto analytics,
      cloud_payout_period_analytics(cloud->settings, cloud->session.access_token.view(), periods));
  return payout_period_analytics_json(analytics);
}

commands::Outcome draft_payout_from_text_command(commands::Call& call) {
  // The sentence is passed on unchanged. The result is only a proposal, so storing it takes a
  // separate create command.
  MIREVAST_TRY(const std::string text, commands::required_text(call, "text"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const routing::PayoutDraft draft, draft_payout_from_text(*state, text));
  return routing::payout_draft_json(draft);
}

commands::Outcome create_cloud_payout_command(commands::Call& call) {
  MIREVAST_TRY(PayoutValues values, read_values(call));
  NewCloudPayout payout;
  MIREVAST_TRY(payout.currency, commands::required_text(call, "currency"));
  MIREVAST_TRY(payout.customer_reference, commands::optional_text(call, "customerReference"));
  MIREVAST_TRY(payout.agent_operation_id, commands::optional_text(call, "agentOperationId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Filled in only after every argument was read and the state was found. Here the members are set
  // by name, so their order in NewCloudPayout does not matter.
  payout.occurred_on = std::move(values.occurred_on);
  payout.amount_cents = values.amount_cents;
  payout.description = std::move(values.description);
  MIREVAST_TRY(const PayoutRow created, create_cloud_payout(*state, payout));
  return cloud_payout_json(created);
}

commands::Outcome update_cloud_payout_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const PayoutValues values, read_values(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The row returned is the payout as it stands after the change, so the caller can replace its
  // copy without listing again.
  MIREVAST_TRY(
      const PayoutRow changed,
      update_cloud_payout(*state, id, values.occurred_on, values.amount_cents, values.description));
  return cloud_payout_json(changed);
}

commands::Outcome list_cloud_payouts_command(commands::Call& call) {
  MIREVAST_TRY(const auto window, commands::optional_list_window(call));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  if (!cloud) {
    // Null says that the cloud is not in use, whereas an organisation without payouts gets an
    // empty list. The front end has to keep the two apart.
    return Json(nullptr);
  }
  // A view into the session held by `cloud`, which therefore has to stay alive until the last
  // fetch below is done.
  const std::string_view token = cloud->session.access_token.view();
  if (window) {
    MIREVAST_TRY(const base::ListPageText page,
                 fetch_cloud_payouts_page(cloud->settings, token, *window));
    return base::prewritten_json(base::page_answer_text(page, *window));
  }
  MIREVAST_TRY(const std::string payouts, fetch_cloud_payouts_text(cloud->settings, token));
  return base::prewritten_json(payouts);
}

commands::Outcome delete_cloud_payout_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const bool confirm, commands::required_bool(call, "confirm"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(delete_cloud_payout(*state, id, confirm));
  // A delete has no record to give back, so success is null; a refusal or failure has already left
  // through the line above.
  return Json(nullptr);
}

commands::Outcome link_cloud_payout_invoice_command(commands::Call& call) {
  // Both ids are texts, and the payout comes first here and in the call below. Swapping them would
  // compile and look up each id as the other kind.
  MIREVAST_TRY(const std::string payout_id, commands::required_text(call, "payoutId"));
  MIREVAST_TRY(const std::string invoice_id, commands::required_text(call, "invoiceId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const PayoutRow linked, link_cloud_payout_invoice(*state, payout_id, invoice_id));
  return cloud_payout_json(linked);
}

}  // namespace

// Adds every handler above under the name the caller uses, so a changed name here has to change at
// the caller too. The cloud commands have names of their own rather than a switch inside the local
// ones: which store is used is settled by the command called. A new handler stays unreachable
// until it gets an entry here.
void register_payouts_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"list_payouts", Kind::async, kOwner, false, list_payouts_command});
  registry.add(
      {"list_payouts_in_range", Kind::async, kOwner, false, list_payouts_in_range_command});
  registry.add({"create_payout", Kind::async, kOwner, false, create_payout_command});
  registry.add({"update_payout", Kind::async, kOwner, false, update_payout_command});
  registry.add({"delete_payout", Kind::async, kOwner, false, delete_payout_command});
  registry.add(
      {"payout_period_analytics", Kind::async, kOwner, false, payout_period_analytics_command});
  registry.add({"cloud_payout_period_analytics", Kind::async, kOwner, false,
                cloud_payout_period_analytics_command});
  registry.add(
      {"draft_payout_from_text", Kind::async, kOwner, false, draft_payout_from_text_command});
  registry.add({"create_cloud_payout", Kind::async, kOwner, false, create_cloud_payout_command});
  registry.add({"update_cloud_payout", Kind::async, kOwner, false, update_cloud_payout_command});
  registry.add({"list_cloud_payouts", Kind::async, kOwner, false, list_cloud_payouts_command});
  registry.add({"delete_cloud_payout", Kind::async, kOwner, false, delete_cloud_payout_command});
  registry.add(
      {"link_cloud_payout_invoice", Kind::async, kOwner, false, link_cloud_payout_invoice_command});
}

}  // namespace mirevast::payouts
