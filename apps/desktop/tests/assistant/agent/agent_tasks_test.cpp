// Tasks as the front end runs them, signed in to organisation o1 at the loopback hosted backend,
// with a scripted model: what is refused before a run begins (and leaves no row), a pause for a
// risky call and its continuation, and the runs a continuation must not touch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/agent_error_commands.hpp"
#include "assistant/agent/agent_service.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "base/canonical_json.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "platform/linux/proc_process_markers.hpp"
#include "support/killed_process.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

using testing::BorrowedModel;
using testing::calls_reply;
using testing::ScriptedModel;

// Proposal, approval and expected operation id all draw on this one value. The reordered JSON text
// in the paused-run test spells the same four values by hand and has to change along with it.
const Json kRent = {{"amount_cents", 4200},
                    {"description", "Miete"},
                    {"currency", "EUR"},
                    {"occurred_on", "2025-03-01"}};

// Lives outside the fixture because make_payout is a plain function in a constant table and can
// reach no test object. SetUp sets it back to zero, since tests run in one process would otherwise
// inherit each other's count.
int payouts_made = 0;

// Counts how often the write is really carried out, which is what the tests need to tell a held
// call from an executed one. It stores no payout, and the evidence hands back the operation id the
// call arrived with.
ArmResult make_payout(const ArmInput& input) {
  ++payouts_made;
  return ok_outcome("Angelegt.", Json{{"operation_id", input.call.operation_id}});
}

// The write has an arm of its own here, while payout_list is entered by name and place alone. The
// table has static storage, so a TaskSetup may still refer to it after setup() has returned.
constexpr Operation kTaskOperations[] = {
    {"payout_create", Place::hosted, Needs::nothing, {}, make_payout},
    {"payout_list", Place::hosted},
};

// Olga of organisation o1, signed in.
class AgentTasksTest : public account::HostedAccountTest {
 protected:
  // A skip in the base SetUp only leaves that function, so it has to be asked for here again.
  // Without the early return, signing in would go ahead on a fixture that was never made ready.
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    sign_in(account::kOlga);
    payouts_made = 0;
  }

  // The factory runs anew for each request, but the model it hands out works on the fixture's
  // scripted one. That keeps the script's position and the recorded conversations across a pause
  // and its continuation. The lambda holds this, so a setup must not outlive its test.
  TaskSetup setup() {
    return {[this](runtime::AppState&) -> std::expected<std::unique_ptr<AgentModel>, AgentError> {
              return std::make_unique<BorrowedModel>(model);
            },
            kTaskOperations};
  }

  // One request as the front end would send it. The state and its database stay the same between
  // calls, so a second request that names a run id meets the row the first one left.
  std::expected<Json, AgentError> task(TaskRequest request) {
    return run_agent_task(state, request, setup());
  }

  // A request that unexpectedly succeeds comes back as its JSON text. The comparison with the
  // expected sentence then fails and prints what happened instead.
  std::string refusal(TaskRequest request) {
    const auto result = task(std::move(request));
    return result ? result->dump() : to_failure(result.error()).message;
  }

  // Uses up the first scripted reply, so a test calls it once and leaves the closing reply for the
  // continuation. The check is an EXPECT because a fatal gtest assertion may only stand in a
  // function returning void.
  Json paused_run() {
    const auto paused = task({"Lege die Miete an", std::nullopt, {}, std::nullopt});
    EXPECT_TRUE(paused);
    return paused ? *paused : Json();
  }

  // The first reply proposes the risky call, the second closes the run without one. A run that
  // pauses and is then approved takes both, which is where modelCalls 2 comes from.
  ScriptedModel model{std::vector<testing::ScriptedReply>{
      calls_reply({{"c1", "payout_create", kRent}}, "Ich lege sie an."),
      ModelReply{"Erledigt.", {}}}};
};

TEST_F(AgentTasksTest, RefusalsBeforeTheRunLeaveNoRow) {
  EXPECT_EQ(refusal({" \t", std::nullopt, {}, std::nullopt}), "Die Aufgabe ist leer.");
  EXPECT_EQ(refusal({"x", "run-1-0", {}, std::nullopt}),
            "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte die Aufgabe neu stellen.");
  // An empty id still counts as an id that was given. Only an absent one starts a new run, so this
  // must not quietly become a fresh task.
  EXPECT_EQ(refusal({"x", "", {}, std::nullopt}),
            "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte die Aufgabe neu stellen.");
  const auto no_model = run_agent_task(
      state, {"x", std::nullopt, {}, std::nullopt},
      {[](runtime::AppState&) -> std::expected<std::unique_ptr<AgentModel>, AgentError> {
         // The factory's own message has to reach the user unchanged, and the row count below
         // shows that the model is obtained before the run is stored.
         return std::unexpected(
             AgentError{AgentError::Kind::model_unavailable, "Kein API-Schlüssel hinterlegt."});
       },
       kTaskOperations});
  ASSERT_FALSE(no_model);
  EXPECT_EQ(to_failure(no_model.error()).message, "Kein API-Schlüssel hinterlegt.");
  // Checked once at the end, so it covers all four refused requests together.
  EXPECT_EQ(live.integer("SELECT count(*) FROM agent_runs"), 0);
  EXPECT_TRUE(model.conversations.empty());
}

TEST_F(AgentTasksTest, APausedRunIsListedAndContinuesOnTheApprovalOfWhatWasShown) {
  const Json paused = paused_run();
  const std::string run_id = paused["runId"];
  EXPECT_TRUE(std::regex_match(run_id, std::regex(R"(run-\d+-\d+)"))) << run_id;
  EXPECT_EQ(paused["status"], "awaiting_confirmation");
  EXPECT_EQ(paused["text"], "Ich lege sie an.");
  EXPECT_EQ(paused["stopped"], nullptr);
  EXPECT_EQ(paused["pending"],
            (Json::array({Json{{"callId", "c1"},
                               {"tool", "payout_create"},
                               {"summary", program_tools().find_tool("payout_create")->description},
                               {"arguments", kRent},
                               {"risk", "medium"}}})));
  // The held call is recorded as a step of its own, at index 0. That is why the executed write is
  // looked for at index 1 further down.
  EXPECT_EQ(paused["steps"][0]["message"],
            "„payout_create“ (medium) braucht eine ausdrückliche Bestätigung.");
  EXPECT_EQ(live.text("SELECT scope FROM agent_runs"), "cloud:o1");
  EXPECT_EQ(live.text("SELECT account_key FROM agent_runs"), olga_id);

  const auto open = open_agent_runs(state);
  ASSERT_TRUE(open);
  ASSERT_EQ(open->size(), 1u);
  EXPECT_EQ((*open)[0]["runId"], run_id);
  EXPECT_EQ((*open)[0]["prompt"], "Lege die Miete an");
  // The listed entry comes from the stored run, not from the answer above. Canonical form keeps
  // the order of keys out of the comparison.
  EXPECT_EQ(base::canonical_json((*open)[0]["pending"]), base::canonical_json(paused["pending"]));
  EXPECT_EQ((*open)[0]["unresolvedEffect"], nullptr);

  // The same four values as kRent in another key order. The approval must still match, because
  // what counts is the content shown and not its spelling.
  const Json reordered = Json::parse(
      R"({"occurred_on":"2025-03-01","currency":"EUR","description":"Miete","amount_cents":4200})");
  const ConfirmationInput approval{"c1", "payout_create", reordered, Decision::approve};
  // The refusal must leave the run paused and its approval unspent, since the very same approval
  // is sent again below and has to work.
  EXPECT_EQ(refusal({"bitte", run_id, {approval}, std::nullopt}),
            "Eine Freigabe gilt für genau die gezeigten Angaben. Mit einer Ergänzung ist das ein "
            "Änderungswunsch — bitte „Ändern“ wählen, damit die Aktion mit den neuen Werten neu "
            "vorgeschlagen wird.");
  EXPECT_EQ(payouts_made, 0);

  // An empty prompt is fine together with a run id, although it is refused for a new task.
  const auto done = task({"", run_id, {approval}, std::nullopt});
  ASSERT_TRUE(done) << to_failure(done.error()).message;
  EXPECT_EQ((*done)["status"], "finished");
  EXPECT_EQ((*done)["text"], "Erledigt.");
  EXPECT_EQ((*done)["modelCalls"], 2);
  EXPECT_EQ((*done)["completedEffects"], 1);
  EXPECT_EQ(payouts_made, 1);
  const Json& step = (*done)["steps"][1];
  EXPECT_EQ(step["status"], "ok");
  // Derived from kRent although the approval carried the reordered text, so both spellings must
  // lead to one id.
  EXPECT_EQ(step["operationId"], derive_operation_id(run_id, "payout_create", kRent));
  EXPECT_FALSE(step.contains("arguments"));
  EXPECT_EQ(live.text("SELECT status FROM agent_runs"), "finished");
  EXPECT_EQ(open_agent_runs(state)->size(), 0u);
}

TEST_F(AgentTasksTest, AContinuationKeepsOffRunsOfOtherScopesAndRunsBeingWorkedOn) {
  const std::string run_id = paused_run()["runId"];
  const ConfirmationInput approval{"c1", "payout_create", kRent, Decision::approve};
  {
    // The lease belongs to the inner block and ends with it. Held any longer, it would be the
    // reason for the next refusal too, and the holder column would go untested.
    const auto lease = state.service<AgentService>().leases.lease(run_id);
    ASSERT_TRUE(lease);
    EXPECT_EQ(refusal({"", run_id, {approval}, std::nullopt}),
              "An diesem Vorgang wird gerade schon gearbeitet. Bitte warten, bis er fertig ist, "
              "und die offenen Vorgänge dann neu laden.");
  }
  // Another process that still runs holds it.
  const auto parent = platform::ProcProcessMarkers().of(::getppid());
  // The parent is a process other than this one that can be counted on to be alive during the
  // test.
  ASSERT_TRUE(parent);
  live.exec("UPDATE agent_runs SET status = 'running', holder = '" + *parent + "'");
  EXPECT_EQ(refusal({"", run_id, {approval}, std::nullopt}),
            "An diesem Vorgang wird gerade schon gearbeitet. Bitte warten, bis er fertig ist, "
            "und die offenen Vorgänge dann neu laden.");
  // The status goes back to a pause, so only the foreign scope can now keep the run out of reach.
  // The answer is the one for an unknown id and does not reveal that the run exists.
  live.exec("UPDATE agent_runs SET status = 'awaiting_confirmation', scope = 'cloud:o2'");
  EXPECT_EQ(refusal({"", run_id, {approval}, std::nullopt}),
            "Dieser Vorgang ist auf diesem Gerät nicht bekannt. Bitte die Aufgabe neu stellen.");
  EXPECT_EQ(open_agent_runs(state)->size(), 0u);
  EXPECT_EQ(payouts_made, 0);
}

TEST_F(AgentTasksTest, ARunWhoseHolderWasKilledIsContinuedAtOnce) {
  const std::string run_id = paused_run()["runId"];
  const std::string killed = mirevast::testing::killed_process_marker();
  // An empty marker would store a run without a holder, which is a different case from a dead one.
  ASSERT_FALSE(killed.empty());
  // The row was touched just now, so the takeover can only rest on the holder being dead and not
  // on the age of the row.
  live.exec("UPDATE agent_runs SET status = 'running', updated_at = datetime('now'), holder = '" +
            killed + "'");
  const ConfirmationInput approval{"c1", "payout_create", kRent, Decision::approve};
  const auto done = task({"", run_id, {approval}, std::nullopt});
  ASSERT_TRUE(done) << to_failure(done.error()).message;
  EXPECT_EQ((*done)["status"], "finished");
  EXPECT_EQ(payouts_made, 1);
  // The continuing process enters its own marker in place of the dead one, and it is still there
  // once the run has finished.
  EXPECT_EQ(live.text("SELECT holder FROM agent_runs"), platform::ProcProcessMarkers().own());
}

// The process ended while the approved payout was under way. The payout writer answers a repeat of
// the operation id with the row it wrote, so the write is carried out again under that id, once
// the customer's approval comes again.
TEST_F(AgentTasksTest, AWriteUnderWayWhenTheProcessEndedIsCarriedOutAgainUnderItsId) {
  const std::string run_id = paused_run()["runId"];
  const std::string operation = derive_operation_id(run_id, "payout_create", kRent);
  const std::string killed = mirevast::testing::killed_process_marker();
  // Puts the row in the state an interruption leaves: running, held by a dead process, with the
  // write noted as under way. The id must be the one the approved call would derive, or the repeat
  // would count as a new write.
  live.exec("UPDATE agent_runs SET status = 'running', holder = '" + killed +
            "', in_flight_operation_id = '" + operation + "', in_flight_tool = 'payout_create'");
  EXPECT_EQ((*open_agent_runs(state))[0]["unresolvedEffect"], "payout_create");

  // Continued without an answer, the run asks again instead of repeating the write by itself.
  const auto unasked = task({"", run_id, {}, std::nullopt});
  ASSERT_TRUE(unasked) << to_failure(unasked.error()).message;
  EXPECT_EQ((*unasked)["status"], "awaiting_confirmation");
  EXPECT_EQ(payouts_made, 0);

  const ConfirmationInput approval{"c1", "payout_create", kRent, Decision::approve};
  const auto resumed = task({"", run_id, {approval}, std::nullopt});
  ASSERT_TRUE(resumed) << to_failure(resumed.error()).message;
  EXPECT_EQ(payouts_made, 1);
  // Index 1 also shows that asking a second time put no further step in front of the write.
  const Json& step = (*resumed)["steps"][1];
  EXPECT_EQ(step["status"], "ok");
  EXPECT_EQ(step["operationId"], operation);
  EXPECT_EQ((*resumed)["status"], "finished");
}

TEST_F(AgentTasksTest, WithoutASessionNothingRunsAndNothingIsListed) {
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  EXPECT_EQ(refusal({"x", std::nullopt, {}, std::nullopt}),
            "Bitte melde dich an, um Mirevast zu nutzen.");
  EXPECT_EQ(commands.text("agent_open_runs"), "[]");
  // A failed command answers with an object holding the message and nothing else.
  EXPECT_EQ(commands.call("agent_run_task", {{"prompt", "x"}, {"confirmations", Json::array()}}),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  // The catalogue can be read without a session. The number is its full size and changes with each
  // tool added or removed.
  EXPECT_EQ(commands.call("agent_available_tools").size(), 43u);
  sign_in(account::kOlga);
}

TEST_F(AgentTasksTest, TheCommandsReadTheirArgumentsStrictly) {
  const auto refused = [&](Json args) { return commands.text("agent_run_task", std::move(args)); };
  EXPECT_EQ(refused({{"confirmations", Json::array()}}), "„prompt“ fehlt.");
  EXPECT_EQ(refused({{"prompt", "x"}}), "„confirmations“ fehlt.");
  // Only the start of the message is fixed: it must name the offending argument, while the rest
  // may be worded freely.
  EXPECT_TRUE(
      refused({{"prompt", "x"},
               {"confirmations",
                Json::parse(R"([{"callId":"c","tool":"t","arguments":{},"decision":"maybe"}])")}})
          .starts_with("„confirmations“"));
  EXPECT_TRUE(refused({{"prompt", "x"}, {"confirmations", Json::array()}, {"modules", "payouts"}})
                  .starts_with("„modules“"));
  EXPECT_EQ(live.integer("SELECT count(*) FROM agent_runs"), 0);
}

}  // namespace
}  // namespace mirevast::agent
