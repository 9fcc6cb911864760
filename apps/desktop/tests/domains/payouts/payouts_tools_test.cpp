// The agent's payout tools against the loopback hosted backend, signed in to organisation o1: a
// new payout as a money write carrying the call's operation id, booked once however often it is
// sent, a lost answer that names the attempt, a change of one payout found by its id, and the
// period's list counted by the backend.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "domains/payouts/payouts_account_fixture.hpp"
#include "domains/payouts/payouts_tools.hpp"
#include "support/hosted/hosted_fault.hpp"
#include "support/hosted/path_requests.hpp"
#include "support/killed_process.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using payouts::list_payouts_local;

using testing::execute_tool;

// Calls the payout tools by name with a chosen operation id, or lets a scripted model propose one
// in an agent run that pauses for approval. Results are checked in the tool's outcome, the
// requests the backend logged, the backend's payouts table and the local write_intents table. The
// operation id ties these together: it travels in the create request, and sending it again leads
// to the payout already booked. Faults that cut the answer after the backend has served the
// request produce the unknown outcomes from which a retry must recover.
constexpr std::string_view kPayoutCreateRpc = "/rest/v1/rpc/create_payout";
constexpr std::string_view kPayoutUpdateRpc = "/rest/v1/rpc/update_payout";

// Holds just the arguments a create needs; the customer reference is left out, and the currency
// can be replaced by an empty or lower-case one to test how it is normalised.
Json shop_payout(std::int64_t cents, std::string currency = "EUR") {
  return {{"description", "Shop-Auszahlung"},
          {"amount_cents", cents},
          {"currency", std::move(currency)},
          {"occurred_on", "2025-06-02"}};
}

// A run whose model proposes the payout once and then ends.
std::vector<testing::ScriptedReply> payout_replies(const Json& call) {
  // The id c1 must come back in the confirmation. The second reply calls no tool, which ends the
  // run, and it is used only after the approval.
  return {testing::calls_reply({{"c1", "payout_create", call}}, "Ich lege sie an."),
          ModelReply{"Angelegt.", {}}};
}

// The lambda keeps a reference to the model, so the model must outlive the setup. Each run gets
// its own BorrowedModel around the same script, which lets the resumed run go on where the paused
// one stopped.
TaskSetup borrowing(testing::ScriptedModel& model) {
  TaskSetup setup;
  setup.model = [&](runtime::AppState&) -> std::expected<std::unique_ptr<AgentModel>, AgentError> {
    return std::make_unique<testing::BorrowedModel>(model);
  };
  return setup;
}

class PayoutArmsTest : public payouts::PayoutsAccountTest {
 protected:
  // Calls that rely on the default share one operation id, so a test that books several payouts
  // must pass an id for each or it would get the first payout back.
  ToolOutcome run(std::string_view tool, Json arguments, std::string operation_id = "op-test-1") {
    return execute_tool(state, tool, std::move(arguments), std::move(operation_id));
  }

  // Narrows the log to one path, because it also holds other requests such as the organisation
  // lookup.
  std::vector<mirevast::testing::LoggedRequest> requests_to(std::string_view path) {
    return mirevast::testing::requests_on_path(backend.requests(), path);
  }

  // Counts intents in the device's own database, not at the backend: pending while the outcome of
  // a write is unknown, settled once it is known.
  std::int64_t intents(std::string_view status) {
    return live.integer("SELECT count(*) FROM write_intents WHERE kind = 'payout' AND status = '" +
                        std::string(status) + "'");
  }

  // Uses EXPECT because gtest's ASSERT macros need a function returning void; after a failed
  // create the id is simply empty.
  std::string created_id(std::int64_t cents, std::string operation_id) {
    const ToolOutcome created = run("payout_create", shop_payout(cents), std::move(operation_id));
    EXPECT_EQ(created.status, OutcomeStatus::ok) << created.message;
    return created.evidence.value("payout_id", "");
  }
};

TEST_F(PayoutArmsTest, ANewPayoutCarriesTheCallsOperationAndIsBookedOnce) {
  const ToolOutcome created = run("payout_create", shop_payout(123456), "op-agent-1");
  ASSERT_EQ(created.status, OutcomeStatus::ok) << created.message;
  // 123456 cents are written as 1234,56, with a decimal comma and no thousands separator.
  EXPECT_EQ(created.message, "Auszahlung über 1234,56 € angelegt.");
  const auto posts = requests_to(kPayoutCreateRpc);
  ASSERT_EQ(posts.size(), 1u);
  const Json body = Json::parse(posts[0].body);
  EXPECT_EQ(body["p_agent_operation_id"], "op-agent-1");
  // A payout without a customer reference sends the field as null.
  EXPECT_EQ(body["p_customer_reference"], nullptr);
  EXPECT_FALSE(created.evidence.value("payout_id", "").empty());
  // The backend picks the id, so the expected object takes it from the outcome; the check above
  // makes sure it is not empty.
  EXPECT_EQ(created.evidence, (Json{{"payout_id", created.evidence["payout_id"]},
                                    {"amount_cents", 123456},
                                    {"currency", "EUR"},
                                    {"occurred_on", "2025-06-02"},
                                    {"store", "cloud"}}));
  EXPECT_EQ(intents("settled"), 1);

  // The same call again (after an unknown outcome, say) finds the first payout.
  const ToolOutcome repeated = run("payout_create", shop_payout(123456), "op-agent-1");
  EXPECT_EQ(repeated.evidence["payout_id"], created.evidence["payout_id"]);
  // Equal ids in the two outcomes could still hide a second row, so the backend's table is counted
  // too.
  EXPECT_EQ(hosted_payouts("o1"), 1);

  // An empty currency is taken as euro. The operation id is new, since op-agent-1 would return the
  // first payout.
  EXPECT_EQ(run("payout_create", shop_payout(500, ""), "op-agent-2").message,
            "Auszahlung über 5,00 € angelegt.");
  // Lower-case usd is shown in upper case, and currencies other than euro are named by their code
  // instead of a sign.
  EXPECT_EQ(run("payout_create", shop_payout(123456, "usd"), "op-agent-3").message,
            "Auszahlung über 1234,56 USD angelegt.");
}

TEST_F(PayoutArmsTest, AnApprovedPayoutOfAScriptedRunCarriesItsStepsOperation) {
  const Json call = shop_payout(123456);
  testing::ScriptedModel model(payout_replies(call));
  const TaskSetup setup = borrowing(model);
  auto paused = run_agent_task(state, {"Auszahlung buchen", std::nullopt, {}, std::nullopt}, setup);
  ASSERT_TRUE(paused) << describe(paused.error());
  ASSERT_EQ((*paused)["status"], "awaiting_confirmation") << paused->dump();
  // While the run waits for the user, nothing may have been sent to book the payout.
  EXPECT_TRUE(requests_to(kPayoutCreateRpc).empty());

  const ConfirmationInput approve{"c1", "payout_create", call, Decision::approve};
  // The resuming call has an empty prompt and names the paused run; the approval repeats the
  // call's id, tool and arguments.
  auto approved = run_agent_task(
      state, {"", (*paused)["runId"].get<std::string>(), {approve}, std::nullopt}, setup);
  ASSERT_TRUE(approved) << describe(approved.error());
  const Json& step = (*approved)["steps"].back();
  EXPECT_EQ(step["status"], "ok") << step.dump();
  EXPECT_EQ(step["message"], "Auszahlung über 1234,56 € angelegt.");
  const auto posts = requests_to(kPayoutCreateRpc);
  ASSERT_EQ(posts.size(), 1u);
  // The id is not given by the test here: the run makes it, and the step must report the same one
  // the backend received.
  EXPECT_EQ(Json::parse(posts[0].body)["p_agent_operation_id"], step["operationId"]);
}

// Killed after the backend booked the approved payout, before its answer came back: the run's row
// names the payout as under way and its intent is pending. The retry after the next start books
// nothing new; it finds the payout by its operation id and settles the intent with it.
TEST_F(PayoutArmsTest, APayoutCutOffByAKillIsFoundByItsOperationOnTheRetry) {
  const Json call = shop_payout(4200);
  testing::ScriptedModel model(payout_replies(call));
  const TaskSetup setup = borrowing(model);
  auto paused = run_agent_task(state, {"Auszahlung buchen", std::nullopt, {}, std::nullopt}, setup);
  ASSERT_TRUE(paused) << describe(paused.error());
  const std::string run_id = (*paused)["runId"];
  // The id follows from run, tool and arguments, so the test can work it out before the run itself
  // carries out the step.
  const std::string operation = derive_operation_id(run_id, "payout_create", call);
  // The backend books the payout and then drops the connection. With times set to 1, the retry
  // gets its answer.
  backend.add_fault({.method = "POST",
                     .path_prefix = std::string(kPayoutCreateRpc),
                     .action = mirevast::testing::FaultAction::serve_then_cut,
                     .times = 1});
  // This direct call plays the part of the run's own step: it uses the run's operation id and
  // leaves a booked payout with an open intent.
  ASSERT_EQ(run("payout_create", call, operation).status, OutcomeStatus::unknown);
  // Puts the run's row into the state a killed process leaves behind: still running, held by a
  // process that is gone, with the payout in flight. There is no WHERE clause because this
  // database holds a single run.
  live.exec("UPDATE agent_runs SET status = 'running', holder = '" +
            mirevast::testing::killed_process_marker() + "', in_flight_operation_id = '" +
            operation + "', in_flight_tool = 'payout_create'");
  ASSERT_EQ(intents("pending"), 1);

  const ConfirmationInput approve{"c1", "payout_create", call, Decision::approve};
  auto retried = run_agent_task(state, {"", run_id, {approve}, std::nullopt}, setup);
  ASSERT_TRUE(retried) << describe(retried.error());
  const Json& step = (*retried)["steps"].back();
  EXPECT_EQ(step["status"], "ok") << step.dump();
  // Matching the derived id shows that the retry reused the operation instead of starting a new
  // one.
  EXPECT_EQ(step["operationId"], operation);
  EXPECT_EQ((*retried)["status"], "finished");
  EXPECT_EQ(hosted_payouts("o1"), 1);
  EXPECT_EQ(intents("pending"), 0);
  EXPECT_EQ(intents("settled"), 1);
}

TEST_F(PayoutArmsTest, QuestionsComeFirstAndALostAnswerNamesTheAttempt) {
  // The whole outcome is compared, so the named field counts as well as the question: amount_cents
  // is what must be asked for.
  EXPECT_EQ(run("payout_create", shop_payout(0)),
            missing_fields_outcome("Der Betrag muss größer als null sein.", {"amount_cents"}));
  Json blank = shop_payout(100);
  // A description of spaces alone counts as missing.
  blank["description"] = "   ";
  EXPECT_EQ(run("payout_create", blank).message,
            "Wofür ist die Auszahlung? Ohne Beschreibung ist sie später nicht zuzuordnen.");
  EXPECT_TRUE(requests_to(kPayoutCreateRpc).empty());

  backend.add_fault({.method = "POST",
                     .path_prefix = std::string(kPayoutCreateRpc),
                     .action = mirevast::testing::FaultAction::serve_then_cut,
                     .times = 1});
  const ToolOutcome lost = run("payout_create", shop_payout(700), "op-lost");
  EXPECT_EQ(lost.status, OutcomeStatus::unknown) << lost.message;
  EXPECT_TRUE(lost.message.starts_with("Cloud nicht erreichbar")) << lost.message;
  // Whether the payout exists is not known here, so the evidence carries the operation id for a
  // retry and no payout_id.
  EXPECT_EQ(lost.evidence, (Json{{"operation_id", "op-lost"}}));
  EXPECT_EQ(intents("pending"), 1);
  // The same id turns the unknown outcome into ok, and the count below shows that the first
  // attempt had been booked.
  EXPECT_EQ(run("payout_create", shop_payout(700), "op-lost").status, OutcomeStatus::ok);
  EXPECT_EQ(hosted_payouts("o1"), 1);
}

TEST_F(PayoutArmsTest, AChangeFindsThePayoutByItsIdAndKeepsWhatItDoesNotName) {
  const std::string id = created_id(123456, "op-1");
  // Drops the requests of the create, so the counts below cover the update alone.
  backend.clear_requests();
  const ToolOutcome described = run("payout_update", {{"id", id}, {"description", "Korrigiert"}});
  ASSERT_EQ(described.status, OutcomeStatus::ok) << described.message;
  EXPECT_EQ(described.message, "Auszahlung " + id + " geändert: 1234,56 €.");
  EXPECT_EQ(described.evidence, (Json{{"payout_id", id},
                                      {"amount_cents", 123456},
                                      {"currency", "EUR"},
                                      {"description", "Korrigiert"},
                                      {"store", "cloud"}}));
  const auto reads = requests_to("/rest/v1/payouts");
  // The current payout is read once before the change, because the update request also needs the
  // values the call leaves out.
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_NE(reads[0].target.find("&id=eq." + id + "&limit=1"), std::string::npos)
      << reads[0].target;
  const Json sent = Json::parse(requests_to(kPayoutUpdateRpc).at(0).body);
  // Only the description was named, so amount and date are sent as read; otherwise the change
  // could overwrite them.
  EXPECT_EQ(sent["p_amount_cents"], 123456);
  EXPECT_EQ(sent["p_occurred_on"], "2025-06-02");

  backend.clear_requests();
  EXPECT_EQ(run("payout_update", {{"id", "p-x"}, {"amount_cents", 5}}),
            missing_fields_outcome("Auszahlung p-x gibt es in diesem Konto nicht.", {"id"}));
  // A zero amount stops the whole change, even though the description beside it is valid.
  EXPECT_EQ(run("payout_update", {{"id", id}, {"amount_cents", 0}, {"description", "x"}}),
            missing_fields_outcome("Der Betrag muss größer als null sein.", {"amount_cents"}));
  // An id with nothing to change is answered with a question that names both fields.
  EXPECT_EQ(run("payout_update", {{"id", id}}),
            missing_fields_outcome("Was soll sich ändern — Betrag oder Beschreibung?",
                                   {"amount_cents", "description"}));
  EXPECT_TRUE(requests_to(kPayoutUpdateRpc).empty());
}

TEST_F(PayoutArmsTest, ThePeriodsPayoutsAreCountedByTheBackendWhileFiftyAreListed) {
  // The days run from 1 to 28 and start over, so p00 and p28 both fall on 1 March; the amounts go
  // from 100 to 151 cents.
  for (int i = 0; i < 52; ++i) {
    backend.execute(fmt::format(
        "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, description) "
        "VALUES ('p{:02}', 'o1', '2025-03-{:02}', {}, 'Shop')",
        i, 1 + i % 28, 100 + i));
  }
  // One row lies a day past the period and one belongs to another organisation; either would raise
  // the count above 52.
  backend.execute(
      "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents) VALUES "
      "('late', 'o1', '2025-04-01', 1), ('other', 'o2', '2025-03-05', 1)");
  backend.clear_requests();
  const ToolOutcome listed = run("payout_list", {{"from", "2025-03-01"}, {"to", "2025-03-31"}});
  ASSERT_EQ(listed.status, OutcomeStatus::ok) << listed.message;
  EXPECT_TRUE(listed.message.starts_with("52 Zahlungseingang/-eingänge. Die ersten 50"))
      << listed.message;
  EXPECT_TRUE(listed.message.ends_with("Zeitraum 2025-03-01 bis 2025-03-31.")) << listed.message;
  EXPECT_EQ(listed.evidence["count"], 52);
  EXPECT_EQ(listed.evidence["shown"], 50);
  EXPECT_EQ(listed.evidence["store"], "cloud");
  const Json& first = listed.evidence["items"][0];
  // The list starts with the oldest day, and p00 stands before p28 of the same day. Currency,
  // source and status were not inserted, so they come from defaults.
  EXPECT_EQ(first, (Json{{"id", "p00"},
                         {"occurred_on", "2025-03-01"},
                         {"amount_cents", 100},
                         {"currency", "EUR"},
                         {"source", "manual"},
                         {"description", "Shop"},
                         {"status", "confirmed"}}));
  const auto reads = requests_to("/rest/v1/payouts");
  ASSERT_EQ(reads.size(), 1u);
  // Both ends of the range count, so 0-49 asks for 50 rows.
  EXPECT_EQ(reads[0].header("Range"), "0-49");
  // The exact count makes the backend report all 52 matches although it returns just the first 50,
  // so no second request is needed.
  EXPECT_NE(reads[0].header("Prefer").find("count=exact"), std::string::npos);

  // Without the stored session the tool must fail on the device, before a request goes out.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(run("payout_list", Json::object()),
            failed_outcome("Bitte melde dich an, um Mirevast zu nutzen."));
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(PayoutArmsTest, TheDevicesPayoutsOfThePeriodAreListedTheSameWay) {
  // These rows go into the device's database, not the backend's. The first lies on the last day of
  // the period, the others are a day late or in another scope.
  live.exec(
      "INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, description) "
      "VALUES (1, 'cloud:o1', '2025-03-31', 4500, 'Ende'), (1, 'cloud:o1', '2025-04-01', 1, "
      "'April'), (1, 'cloud:o2', '2025-03-05', 9, 'Fremd')");
  // Called directly with its scope, since payout_list reads from the backend for this account.
  const ToolOutcome listed =
      list_payouts_local(state, "cloud:o1", {{"from", "2025-03-01"}, {"to", "2025-03-31"}});
  EXPECT_EQ(listed.message, "1 Zahlungseingang/-eingänge. Zeitraum 2025-03-01 bis 2025-03-31.");
  EXPECT_EQ(listed.evidence["store"], "local");
  const Json& item = listed.evidence["items"][0];
  // Local ids are given as text too, so an item looks the same whichever store it came from.
  EXPECT_TRUE(item["id"].is_string());
  EXPECT_EQ(item["occurred_on"], "2025-03-31");
  EXPECT_EQ(item["amount_cents"], 4500);
  EXPECT_EQ(item["status"], "confirmed");
}

}  // namespace
}  // namespace mirevast::agent
