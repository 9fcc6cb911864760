/*
 * Serves the agent's payout tools by turning a call's JSON arguments into cloud requests and the
 * answers into German text plus a small JSON result. Listing reads a period and goes through one
 * shared row formatter, whether the rows come from the cloud page or the device's database.
 * Creating wraps the cloud write in the money-write runner under the call's operation id, while
 * changing first fetches the payout and fills the fields left out from it. Errors of the cloud and
 * the database are both turned into a PayoutsError before their text is taken. The tables at the
 * end bind each arm to its catalogue entry, its argument checks and what it needs, and
 * registration hands them over as hosted tools.
 */
#include "domains/payouts/payouts_tools.hpp"

#include <fmt/format.h>

#include <vector>

#include "base/unicode_case.hpp"
#include "db/pool.hpp"
#include "domains/payouts/cloud_payouts.hpp"
#include "domains/payouts/payouts_error_commands.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "domains/write_intents/agent_intents.hpp"
#include "domains/write_intents/write_intent_error_tools.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/money_text.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::payouts {

using namespace tools;

namespace {

constexpr std::string_view kPayoutNoun = "Zahlungseingang/-eingänge";
constexpr std::string_view kDefaultCurrency = "EUR";

// Takes the message of the failure that to_failure builds, so the agent reads the same wording as
// that conversion gives elsewhere.
std::string payouts_text(const payouts::PayoutsError& error) {
  return payouts::to_failure(error).message;
}

// Taken by value because payouts_error consumes the error; callers move it out of a result they no
// longer read.
std::string payouts_text(cloud::CloudError error) {
  return payouts_text(payouts::payouts_error(std::move(error)));
}

// This pair of overloads lets the row template below serve both stores: a hosted id is text
// already, a local one is an integer, so 17 becomes "17". The listed id is therefore a string in
// either case, the type the update tool's schema asks for.
std::string payout_id_text(const std::string& id) {
  return id;
}

std::string payout_id_text(std::int64_t id) {
  return std::to_string(id);
}

// Exactly what the model sees of a payout, hosted or local; the customer reference, invoice
// link and creation time stay.
template <typename Payout>
Json listed_payout(const Payout& row) {
  return Json{{"id", payout_id_text(row.id)},
              {"occurred_on", row.occurred_on},
              {"amount_cents", row.amount_cents},
              {"currency", row.currency},
              {"source", row.source},
              {"description", row.description},
              {"status", row.status}};
}

// The first 50, in the order read.
template <typename Payout>
std::vector<Json> listed_payouts(const std::vector<Payout>& rows) {
  std::vector<Json> items;
  for (const Payout& row : rows) {
    // The test comes before the push, so the list stops at exactly the limit. Hosted pages are
    // requested with the same limit, which leaves the cut to matter for local rows: 73 rows give
    // 50 items, while the count passed beside them stays 73.
    if (items.size() == kMostListedItems) {
      break;
    }
    items.push_back(listed_payout(row));
  }
  return items;
}

// Builds the hosted payout from the call alone. The operation id travels inside the payout as well
// as in the write's own description, so both must come from the same call for a repeat to be
// recognised as the same payout.
payouts::NewCloudPayout agent_new_payout(const AcceptedCall& call) {
  const Json& arguments = call.arguments;
  payouts::NewCloudPayout payout;
  payout.occurred_on = argument_text(arguments, "occurred_on");
  payout.amount_cents = argument_integer(arguments, "amount_cents");
  // A model writes "usd" as often as "USD"; the code itself is compared in upper case.
  payout.currency = base::ascii_upper(argument_text(arguments, "currency"));
  // Runs after the upper-casing, so "usd" is kept as "USD" and an empty text becomes "EUR".
  if (payout.currency.empty()) {
    payout.currency = std::string(kDefaultCurrency);
  }
  payout.customer_reference = optional_argument_text(arguments, "customer_reference");
  payout.description = argument_text(arguments, "description");
  payout.agent_operation_id = call.operation_id;
  return payout;
}

}  // namespace

// The limit goes into the request, so the page can hold fewer rows than the period has.
ArmResult payout_list_arm(const ArmInput& input) {
  const ReadPeriod period = read_period(input.call.arguments);
  auto page = payouts::fetch_cloud_payouts_in_range(input.cloud->settings,
                                                    input.cloud->session.access_token.view(),
                                                    period.from, period.to, kMostListedItems);
  if (!page) {
    return failed_outcome(payouts_text(std::move(page).error()));
  }
  // The count comes from the backend's total together with the page's size, and the flag tells the
  // outcome whether that count is exact.
  const auto [exact, count] = cloud_list_count(page->total, page->rows.size());
  return period_list_outcome(kPayoutNoun, kStoreCloud, period, exact, count,
                             listed_payouts(page->rows));
}

ToolOutcome list_payouts_local(runtime::AppState& state, std::string_view scope,
                               const Json& arguments) {
  const ReadPeriod period = read_period(arguments);
  auto connection = state.pool->acquire();
  if (!connection) {
    return failed_outcome(payouts_text(payouts::payouts_error(connection.error())));
  }
  // Reads the whole period without a limit, which is why the outcome below can state its count as
  // exact and take it from the row count.
  auto rows = payouts::load_payouts_in_range(connection->get(), scope, period.from, period.to);
  if (!rows) {
    return failed_outcome(payouts_text(payouts::payouts_error(rows.error())));
  }
  return period_list_outcome(kPayoutNoun, kStoreLocal, period, true,
                             static_cast<std::int64_t>(rows->size()), listed_payouts(*rows));
}

// The runner receives the operation id and the arguments along with the write itself, and the
// member pointer tells it which field of the created row is the id. The backend is called nowhere
// else here, so a payout is created only through the runner.
ArmResult payout_create_arm(const ArmInput& input) {
  const std::string& operation_id = input.call.operation_id;
  const payouts::NewCloudPayout payout = agent_new_payout(input.call);
  const auto created = write_intents::run_agent_money_write(
      input.state, {operation_id, "payout", "", input.call.arguments},
      [&](const write_intents::WriteAuthorisation&) {
        return payouts::create_cloud_payout(input.state, payout);
      },
      &payouts::PayoutRow::id);
  // The lambda is needed because payouts_text is overloaded, and its bare name would not say which
  // version is meant.
  if (!created) {
    return write_intents::arm_failure(
        created.error(), [](const payouts::PayoutsError& error) { return payouts_text(error); });
  }
  // Amount, currency and day are taken from the row that came back, not from the arguments, so the
  // answer states what was stored.
  return ok_outcome(fmt::format("Auszahlung über {} angelegt.",
                                amount_text(created->amount_cents, created->currency)),
                    Json{{"payout_id", created->id},
                         {"amount_cents", created->amount_cents},
                         {"currency", created->currency},
                         {"occurred_on", created->occurred_on},
                         {"store", kStoreCloud}});
}

// Reads before it writes, since the cloud update takes day, amount and description together while
// the agent may give just one of them. The stored day is passed back as it is; this tool cannot
// move a payout to another day.
ArmResult payout_update_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const std::string id = argument_text(arguments, "id");
  auto found = payouts::fetch_cloud_payout(input.cloud->settings,
                                           input.cloud->session.access_token.view(), id);
  if (!found) {
    return failed_outcome(payouts_text(std::move(found).error()));
  }
  // The lookup has two layers: an error means the request failed, an empty optional means that the
  // account has no such payout. The second asks for the id again instead of reporting a failure.
  if (!*found) {
    return missing_fields_outcome(fmt::format("Auszahlung {} gibt es in diesem Konto nicht.", id),
                                  {"id"});
  }
  // A reference into found, which must stay unmoved and alive until the update has been called.
  const payouts::PayoutRow& stored = **found;
  // A field not given keeps its stored value. With 5000 cents and "Miete" stored, a call with
  // amount_cents 7500 alone sends 7500 and "Miete".
  auto changed = payouts::update_cloud_payout(
      input.state, stored.id, stored.occurred_on,
      optional_argument_integer(arguments, "amount_cents").value_or(stored.amount_cents),
      optional_argument_text(arguments, "description").value_or(stored.description));
  // A failed write leaves as the error of the ArmResult, unlike the failed lookup above, which is
  // returned as a finished outcome.
  if (!changed) {
    return std::unexpected(payouts_text(changed.error()));
  }
  return ok_outcome(fmt::format("Auszahlung {} geändert: {}.", changed->id,
                                amount_text(changed->amount_cents, changed->currency)),
                    Json{{"payout_id", changed->id},
                         {"amount_cents", changed->amount_cents},
                         {"currency", changed->currency},
                         {"description", changed->description},
                         {"store", kStoreCloud}});
}

namespace {

using Ask = ArgumentCheck::Kind;

// The schema asks just for an integer amount, so the lower bound lives here: 0 is turned down, 1
// passes.
constexpr ArgumentCheck kPayoutCreateChecks[] = {
    {Ask::below_one, "amount_cents", "Der Betrag muss größer als null sein."},
    {Ask::text_blank, "description",
     "Wofür ist die Auszahlung? Ohne Beschreibung ist sie später nicht zuzuordnen."},
    {Ask::text_empty, "occurred_on", "An welchem Tag?"},
};
// The amount is tested only when given, because a description alone is a valid change. The last
// entry names both fields in one text, separated by a space, and asks back when neither is there.
constexpr ArgumentCheck kPayoutUpdateChecks[] = {
    {Ask::text_blank, "id", "Welche Auszahlung? Ich brauche ihre ID aus der Liste."},
    {Ask::given_below_one, "amount_cents", "Der Betrag muss größer als null sein."},
    {Ask::none_given, "amount_cents description",
     "Was soll sich ändern — Betrag oder Beschreibung?"},
};

constexpr ToolSpec kPayoutListTool = catalogue_entry(
    {"payout_list", RiskTier::read},
    {"list_payouts", "list_cloud_payouts",
     "list_payouts_in_range payout_period_analytics cloud_payout_period_analytics"},
    {"Listet Auszahlungen, wahlweise für einen Zeitraum.", "Keine.",
     "Eine Liste mit Beträgen und Zeitpunkten."},
    R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json");
// Wrapped in keyed_by_operation, unlike the other two entries, because its arm relies on the
// call's operation id.
constexpr ToolSpec kPayoutCreateTool = keyed_by_operation(
    catalogue_entry({"payout_create", RiskTier::medium, "payouts banking commerce"},
                    {"create_payout", "create_cloud_payout", "draft_payout_from_text"},
                    {"Legt eine Auszahlung an.", "Betrag, Währung und Datum.",
                     "Die Auszahlung erscheint in der Liste mit der angelegten ID."},
                    R"json({
  "type": "object",
  "properties": {
    "description": {"type": "string", "minLength": 1},
    "amount_cents": {"type": "integer"},
    "currency": {"type": "string", "minLength": 3, "maxLength": 3},
    "occurred_on": {"type": "string", "pattern": "^\\d{4}-\\d{2}-\\d{2}$"},
    "customer_reference": {"type": "string"}
  },
  "required": ["description", "amount_cents", "currency", "occurred_on"],
  "additionalProperties": false
})json"));
constexpr ToolSpec kPayoutUpdateTool = catalogue_entry(
    {"payout_update", RiskTier::medium, "payouts banking commerce"},
    {"update_payout", "update_cloud_payout"},
    {"Ändert eine vorhandene Auszahlung.", "Die Auszahlung existiert.",
     "Ein erneutes Lesen zeigt die geänderten Werte."},
    R"json({"type":"object","properties":{"id":{"type":"string"},"description":{"type":"string"},"amount_cents":{"type":"integer"}},"required":["id"],"additionalProperties":false})json");

// The list and update arms read input.cloud without testing it and declare cloud access; the
// create arm uses just the call and the state and declares no need. An arm that starts to read
// input.cloud has to declare it here too.
constexpr Tool kPayoutsTools[] = {
    {kPayoutListTool, {.needs = Needs::cloud_access, .arm = payout_list_arm}},
    {kPayoutCreateTool, {.checks = kPayoutCreateChecks, .arm = payout_create_arm}},
    {kPayoutUpdateTool,
     {.needs = Needs::cloud_access, .checks = kPayoutUpdateChecks, .arm = payout_update_arm}},
};

}  // namespace

void register_payouts_tools(ToolRegistry& registry) {
  registry.add("payouts", Place::hosted, kPayoutsTools);
}

}  // namespace mirevast::payouts
