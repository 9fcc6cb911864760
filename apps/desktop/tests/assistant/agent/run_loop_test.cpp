// One leg of a run against a scripted model, a counting executor and a clock the test moves:
// the limits, the pause for a risky call and what the customer's answers do with it, a write
// proposed again, and what a failed model or journal leaves behind.

#include <gtest/gtest.h>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "assistant/agent/run/run_loop.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent {
namespace {

using mirevast::testing::program_tools;

using testing::calls_reply;
using testing::CountingExecutor;
using testing::ManualClock;
using testing::RecordingJournal;
using testing::ScriptedModel;

// The input of the call that has to be confirmed. Tests compare against it or change one member,
// such as the amount of 4200, to get a call that no longer matches.
const Json kPayout = {{"amount_cents", 4200},
                      {"description", "Miete"},
                      {"currency", "EUR"},
                      {"occurred_on", "2025-03-01"}};
// The input of a write that runs without a confirmation, for the tests about repeated and
// unrecorded writes.
const Json kLead = {{"platform", "instagram"}, {"platform_user_id", "anna"}};

// A read that is carried out without asking. The id is left to the caller so that calls can be
// told apart across rounds.
ProposedCall read_call(std::string id) {
  return {std::move(id), "invoice_list", Json::object()};
}

// Clock, state, executor and journal live as long as the test, so several legs started with run()
// share one budget and one run id. The memory is not kept here: a test hands it from one report to
// the next leg.
class RunLoopTest : public ::testing::Test {
 protected:
  // Without a memory the leg starts a new run; with one it goes on where that memory stopped. The
  // memory is taken by value, so the test can still use the paused report afterwards.
  RunReport run(ScriptedModel& model, const ConfirmationSet& answers = {},
                std::optional<RunMemory> memory = std::nullopt) {
    return run_agent_loop({program_tools(), model, executor, answers}, &journal,
                          memory ? std::move(*memory) : new_run_memory("Aufgabe"), std::nullopt,
                          state);
  }

  // The answers of a customer who approved the held call as it was shown.
  ConfirmationSet approve(const RunMemory& paused, const std::string& call_id) {
    // ADD_FAILURE marks the test as failed without leaving the function, which works in a function
    // that returns a value. The empty answers then approve nothing.
    if (!paused.pending) {
      ADD_FAILURE() << "the run did not pause";
      return {};
    }
    for (const ProposedCall& call : paused.pending->calls) {
      if (call.id == call_id) {
        // Takes name and input from the held call itself, so the approval matches exactly what the
        // run is waiting for.
        return build_run_decisions({{call.id, call.name, call.input, Decision::approve}}, "",
                                   paused.pending);
      }
    }
    return {};
  }

  ManualClock clock;
  // The clock must be declared before the state, whose initialiser already reads it.
  RunState state = new_run_state({}, clock.now() + kRunLifetime, clock);
  CountingExecutor executor;
  RecordingJournal journal;
};

TEST_F(RunLoopTest, AReadEveryRoundEndsAtTheModelCallLimit) {
  // A model that asks for another read every time and so never finishes by itself.
  ScriptedModel model(
      [](std::size_t round) { return calls_reply({read_call("c" + std::to_string(round))}); });
  const RunReport report = run(model);
  ASSERT_TRUE(report.stop);
  EXPECT_EQ(stop_reason_text(*report.stop),
            "Die Aufgabe hat die Grenze von 12 Modellaufrufen erreicht (12 verbraucht).");
  // One read a round means 12 model calls and 12 steps. That is still below the step limit of 24,
  // so the model-call limit is the one that strikes.
  EXPECT_EQ(report.model_calls, 12u);
  EXPECT_EQ(executor.count("invoice_list"), 12u);
  EXPECT_EQ(report.end, RunPhase::stopped);
  EXPECT_EQ(journal.phases().back(), RunPhase::stopped);
  // The last round's result went back into the conversation before the limit stopped it.
  EXPECT_EQ(report.memory.conversation.size(), 1u + 2 * 12);
}

TEST_F(RunLoopTest, ThreeReadsARoundEndAtTheStepLimit) {
  ScriptedModel model([](std::size_t round) {
    const std::string r = std::to_string(round);
    return calls_reply({read_call(r + "a"), read_call(r + "b"), read_call(r + "c")});
  });
  const RunReport report = run(model);
  ASSERT_TRUE(report.stop);
  EXPECT_EQ(stop_reason_text(*report.stop),
            "Die Aufgabe hat die Grenze von 24 Schritten erreicht (24 ausgeführt). Was bis hierhin "
            "erledigt wurde, bleibt bestehen.");
  EXPECT_EQ(executor.count("invoice_list"), 24u);
  // Eight rounds of three reads use up the 24 steps. The ninth reply is still asked for, but none
  // of its calls is carried out.
  EXPECT_EQ(report.model_calls, 9u);
}

TEST_F(RunLoopTest, ARiskyCallWaitsAndRunsOnceOnTheApprovalOfWhatWasShown) {
  // The two replies are spread over two legs: the first proposes the payout, and the second is
  // asked for only after the approval.
  ScriptedModel model({calls_reply({{"c1", "payout_create", kPayout}}, "Ich lege sie an."),
                       ModelReply{"Angelegt.", {}}});
  const RunReport paused = run(model);
  EXPECT_EQ(paused.end, RunPhase::awaiting_confirmation);
  // A pause is not a stop, so the report carries no stop reason.
  EXPECT_FALSE(paused.stop);
  EXPECT_EQ(executor.count("payout_create"), 0u);
  // The held call already counts as a step with the status denied, although nobody has declined it
  // yet.
  ASSERT_EQ(paused.memory.steps.size(), 1u);
  EXPECT_EQ(paused.memory.steps[0].status, OutcomeStatus::denied);
  EXPECT_EQ(paused.memory.steps[0].message,
            "„payout_create“ (medium) braucht eine ausdrückliche Bestätigung.");
  EXPECT_EQ(journal.phases().back(), RunPhase::awaiting_confirmation);

  // The same leg again without an answer: it keeps waiting and asks the model nothing.
  const RunReport still = run(model, {}, paused.memory);
  EXPECT_EQ(still.end, RunPhase::awaiting_confirmation);
  // The model keeps each conversation it was asked with, so a size of 1 means the waiting leg did
  // not ask it.
  EXPECT_EQ(model.conversations.size(), 1u);

  const RunReport done = run(model, approve(paused.memory, "c1"), paused.memory);
  EXPECT_EQ(done.end, RunPhase::finished);
  EXPECT_EQ(done.text, "Angelegt.");
  // Counted over all three legs: neither the pause nor the leg without an answer carried anything
  // out.
  ASSERT_EQ(executor.count("payout_create"), 1u);
  const AcceptedCall& carried = executor.executed.back();
  EXPECT_TRUE(carried.confirmed);
  // The id comes from the run, the tool and the input, so the test can work it out independently
  // of the call's id "c1".
  EXPECT_EQ(carried.operation_id, derive_operation_id(state.run_id, "payout_create", kPayout));
  // Its effect was announced to the journal before it was carried out.
  const auto in_flight = std::find_if(journal.snapshots.begin(), journal.snapshots.end(),
                                      [](const auto& s) { return s.phase == RunPhase::in_flight; });
  // Searches all snapshots because later phases have been recorded since, so the in-flight one is
  // not the last.
  ASSERT_NE(in_flight, journal.snapshots.end());
  EXPECT_EQ(in_flight->in_flight, (InFlight{carried.operation_id, "payout_create"}));
  // The model got the result back as the answer to its call.
  const Json& answer = model.conversations.back().back();
  EXPECT_EQ(answer["role"], "user");
  EXPECT_EQ(answer["content"][0]["tool_use_id"], "c1");
  // The finished operation is kept under its id; a repeat of the same write is looked up there.
  EXPECT_EQ(done.memory.completed.count(carried.operation_id), 1u);
}

// Both answers take the same path and differ only in the text of the result. Executor and journal
// serve both turns of the loop, so the count of 0 covers them together.
TEST_F(RunLoopTest, ADeclineOrARevisionGoesBackToTheModelUncarriedOut) {
  for (const Decision decision : {Decision::decline, Decision::revise}) {
    ScriptedModel model({calls_reply({{"c1", "payout_create", kPayout}}), ModelReply{"Gut.", {}}});
    const RunReport paused = run(model);
    const ConfirmationSet answers = build_run_decisions(
        {{"c1", "payout_create", kPayout, decision}}, "lieber 4100", paused.memory.pending);
    const RunReport done = run(model, answers, paused.memory);
    EXPECT_EQ(done.end, RunPhase::finished);
    EXPECT_EQ(executor.count("payout_create"), 0u);
    const Json& answer = model.conversations.back().back();
    // A call that is not carried out still gets a result, which tells the model whether the
    // customer refused or wants other figures.
    const std::string result = answer["content"][0]["content"];
    EXPECT_NE(result.find(decision == Decision::decline ? "abgelehnt" : "andere Angaben"),
              std::string::npos)
        << result;
    // The customer's remark follows the result as a text block of its own in the same message.
    EXPECT_EQ(answer["content"][1], (Json{{"type", "text"}, {"text", "lieber 4100"}}));
  }
}

TEST_F(RunLoopTest, AnApprovalForOtherArgumentsRunsNothing) {
  ScriptedModel model({calls_reply({{"c1", "payout_create", kPayout}}), ModelReply{"Gut.", {}}});
  const RunReport paused = run(model);
  Json other = kPayout;
  other["amount_cents"] = 9999;
  // The answer has the right call id and tool, but approves 9999 where 4200 was held. Matching by
  // id alone would carry out a payout the customer was not asked about.
  const RunReport done =
      run(model,
          build_run_decisions({{"c1", "payout_create", other, Decision::approve}}, "",
                              paused.memory.pending),
          paused.memory);
  EXPECT_EQ(executor.count("payout_create"), 0u);
  // The refusal is recorded as a step with its own message, distinct from that of a call still
  // waiting for an answer.
  EXPECT_EQ(done.memory.steps.back().message,
            "Für „payout_create“ liegt eine Bestätigung vor, aber für andere Angaben als die jetzt "
            "vorgesehenen. Die Bestätigung gilt für das, was gezeigt wurde.");
}

TEST_F(RunLoopTest, AWriteProposedAgainIsAnsweredFromTheRecord) {
  // The second proposal has a new call id and its members in another order, yet it means the same
  // write.
  ScriptedModel model(
      {calls_reply({{"c1", "lead_create", kLead}}),
       calls_reply({{"c2", "lead_create",
                     Json::parse(R"({"platform_user_id":"anna","platform":"instagram"})")}}),
       ModelReply{"Fertig.", {}}});
  const RunReport report = run(model);
  EXPECT_EQ(report.end, RunPhase::finished);
  EXPECT_EQ(executor.count("lead_create"), 1u);
  ASSERT_EQ(report.memory.steps.size(), 2u);
  EXPECT_FALSE(report.memory.steps[0].replayed);
  EXPECT_TRUE(report.memory.steps[1].replayed);
  // Equal ids show that neither the order of members nor the call's id enters the operation id.
  // This is what lets the second call find the first one's outcome.
  EXPECT_EQ(report.memory.steps[1].operation_id, report.memory.steps[0].operation_id);
  EXPECT_EQ(report.memory.steps[1].status, OutcomeStatus::ok);
  // A failed write is not on record, so its retry is carried out.
  executor.outcomes["lead_create"] = failed_outcome("Cloud nicht erreichbar: weg");
  ScriptedModel again({calls_reply({{"c1", "lead_create", kLead}}),
                       calls_reply({{"c2", "lead_create", kLead}}), ModelReply{"x", {}}});
  // A new state makes this a separate run, and run() also gives it a new memory, so the lead
  // written above is not on its record.
  state = new_run_state({}, std::nullopt, clock);
  run(again);
  // One from the first run and two from this one, since the failed attempt did not answer the
  // second.
  EXPECT_EQ(executor.count("lead_create"), 3u);
}

TEST_F(RunLoopTest, AModelFailureStopsTheRunWithTheModelsText) {
  ScriptedModel model({std::unexpected(std::string("Kein API-Schlüssel hinterlegt."))});
  const RunReport report = run(model);
  EXPECT_EQ(report.end, RunPhase::stopped);
  EXPECT_EQ(report.text, "Kein API-Schlüssel hinterlegt.");
  ASSERT_TRUE(report.stop);
  EXPECT_EQ(stop_reason_text(*report.stop), "Kein API-Schlüssel hinterlegt.");
  // A call to the model that fails still counts as used.
  EXPECT_EQ(report.model_calls, 1u);
  EXPECT_EQ(journal.phases().back(), RunPhase::stopped);
}

TEST_F(RunLoopTest, AFailedRecordBeforeAWriteCarriesNothingOutAndGivesTheStepBack) {
  // The journal refuses just the entry that announces a write, which comes before the executor is
  // called.
  journal.fail_phase = RunPhase::in_flight;
  ScriptedModel model({calls_reply({{"c1", "lead_create", kLead}})});
  const RunReport report = run(model);
  EXPECT_EQ(executor.count("lead_create"), 0u);
  // The step was not used for anything, so it does not count against the limit.
  EXPECT_EQ(state.steps_used, 0u);
  ASSERT_TRUE(report.stop);
  EXPECT_EQ(report.stop->kind, StopReason::Kind::not_recorded);
  EXPECT_EQ(report.end, RunPhase::stopped);
}

TEST_F(RunLoopTest, ACancelledRunAsksNothingMore) {
  // Set before the leg starts. The flag is looked at before the first round, so the model is not
  // asked even once.
  state.cancel->store(true);
  ScriptedModel model({calls_reply({read_call("c1")})});
  const RunReport report = run(model);
  ASSERT_TRUE(report.stop);
  EXPECT_EQ(stop_reason_text(*report.stop), "Abgebrochen.");
  EXPECT_TRUE(model.conversations.empty());
}

TEST_F(RunLoopTest, TheTimeLimitAndTheExpiryStopTheRun) {
  // The clock jumps while the model is answering: 301 seconds against a limit of 300. Only the
  // steady clock moves, which shows that the time limit is measured on it and not on the wall
  // clock.
  ScriptedModel model([this](std::size_t) {
    clock.steady += std::chrono::seconds(301);
    return calls_reply({read_call("c1")});
  });
  const RunReport timed = run(model);
  ASSERT_TRUE(timed.stop);
  EXPECT_EQ(stop_reason_text(*timed.stop),
            "Die Aufgabe hat die Zeitgrenze von 300 Sekunden erreicht.");

  // A paused run past its expiry waits for nothing any more: it is stopped, not paused.
  ScriptedModel risky({calls_reply({{"c1", "payout_create", kPayout}})});
  // A new state starts its time afresh; the 301 seconds spent above would otherwise stop this run
  // at once.
  state = new_run_state({}, clock.now() + kRunLifetime, clock);
  const RunReport paused = run(risky);
  ASSERT_EQ(paused.end, RunPhase::awaiting_confirmation);
  // Now only the wall clock moves, past the expiry set when the state was made. The time limit,
  // which follows the steady clock, stays out of it.
  clock.wall += std::chrono::hours(25);
  // The approval is a matching one, so it is the expiry alone that keeps the payout from being
  // carried out.
  const RunReport expired = run(risky, approve(paused.memory, "c1"), paused.memory);
  EXPECT_EQ(expired.end, RunPhase::stopped);
  ASSERT_TRUE(expired.stop);
  EXPECT_EQ(stop_reason_text(*expired.stop),
            "Dieser Vorgang ist seit 2025-03-02 09:00 UTC abgelaufen. Was bis dahin erledigt "
            "wurde, bleibt bestehen; für den Rest bitte neu beauftragen.");
  EXPECT_EQ(executor.count("payout_create"), 0u);
}

}  // namespace
}  // namespace mirevast::agent
