/*
 * Drives one leg of a run as alternating model rounds and passes over the proposed calls.
 * Leg::run() loops over model_round(), which fills memory().pending, and pass(), which sends each
 * unanswered call through handle(), gate() and carry_out(). A finished round is turned into a user
 * message and pending is cleared. What a leg leaves in pending is where the next one continues,
 * after load_run_for_resume() has settled a call that was cut off. The counters live in the
 * caller's RunState, while memory and the stop reason travel out in the report.
 */
#include "assistant/agent/run/run_loop.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "assistant/agent/calls/gateway.hpp"
#include "assistant/agent/run/operation_id.hpp"
#include "base/rfc3339_time.hpp"
#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "logging/logging.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kTarget = "mirevast::agent";

constexpr std::string_view kDeclined =
    "Nicht ausgeführt: der Kunde hat diese Aktion abgelehnt. Bitte nicht erneut vorschlagen.";
constexpr std::string_view kRevise =
    "Nicht ausgeführt. Der Kunde möchte andere Angaben und hat gesagt, welche. Bitte einen neuen "
    "Vorschlag mit den geänderten Werten machen.";
constexpr std::string_view kStoppedBefore =
    "Nicht ausgeführt: der Vorgang wurde vorher abgebrochen.";
// {}: the tool, then the result its catalogue entry promises.
constexpr std::string_view kNoEvidence = "„{}“ meldet Erfolg ohne Nachweis. Erwartet war: {}";
// {}: the tool.
constexpr std::string_view kCutOff =
    "Ob „{}“ ausgeführt wurde, ist nicht bekannt: der Vorgang endete, während der Schritt lief. "
    "Bitte erst nachsehen, bevor er wiederholt wird.";

StepRecord step_of(const ProposedCall& call, const ToolOutcome& outcome,
                   std::optional<std::string> operation_id, bool replayed = false) {
  return {call.name,        call.input, std::move(operation_id), outcome.status, outcome.message,
          outcome.evidence, replayed};
}

// Blank text is left out, while the call ids are kept because the results of the next user message
// refer to them.
Json assistant_turn(const ModelReply& reply) {
  Json content = Json::array();
  if (!base::is_blank(reply.text)) {
    content.push_back(Json{{"type", "text"}, {"text", reply.text}});
  }
  for (const ProposedCall& call : reply.calls) {
    content.push_back(
        Json{{"type", "tool_use"}, {"id", call.id}, {"name", call.name}, {"input", call.input}});
  }
  return Json{{"role", "assistant"}, {"content", std::move(content)}};
}

// The round's results in the order of its calls, then its notes.
Json round_answer(const PendingRound& round) {
  // Results are stored in the order they arrived, which differs from the call order after a pause.
  // If call a waits while b is answered, results holds b, then a, and the message still lists a
  // before b.
  Json content = Json::array();
  for (const ProposedCall& call : round.calls) {
    for (const auto& [id, result] : round.results) {
      if (id == call.id) {
        content.push_back(result);
        break;
      }
    }
  }
  for (const std::string& note : round.notes) {
    content.push_back(Json{{"type", "text"}, {"text", note}});
  }
  return Json{{"role", "user"}, {"content", std::move(content)}};
}

// An ok outcome must show what it did; one without evidence is reported as unclear.
ToolOutcome checked_success(ToolOutcome outcome, const AcceptedCall& call) {
  // Null, an empty object and a non-object such as a text all count as no evidence.
  const bool shown = outcome.evidence.is_object() && !outcome.evidence.empty();
  if (outcome.status != OutcomeStatus::ok || shown) {
    return outcome;
  }
  return with_operation_id(fmt::format(kNoEvidence, call.tool->name, call.tool->result),
                           call.operation_id);
}

// Paused means the pass reached the last call but at least one has no result yet. Stopped means a
// call ended the pass early.
enum class PassEnd { round_complete, paused, stopped };

// Lives for one run() call, which moves the report out at its end, so an instance cannot be run
// twice. The driver, journal and state are borrowed.
class Leg {
 public:
  Leg(const RunDriver& driver, RunJournal* journal, RunMemory memory, RunState& state)
      : driver_(driver), journal_(journal), state_(state) {
    report_.run_id = state.run_id;
    report_.memory = std::move(memory);
  }

  RunReport run(const std::optional<std::vector<std::string>>& groups);

 private:
  RunMemory& memory() { return report_.memory; }
  // Valid only while pending is set, which holds inside pass() and the methods it calls.
  PendingRound& round() { return *report_.memory.pending; }
  // The journal's error, or nothing when the row holds the snapshot.
  std::optional<std::string> record(RunPhase phase, std::optional<InFlight> in_flight = {});
  // A record whose failure lets the run go on: logged, and the run is no longer fully stored.
  void record_or_log(RunPhase phase, std::string_view failure);
  bool model_round();  // false when the leg ends here
  PassEnd pass();
  bool handle(const ProposedCall& call);  // false when the pass ends here
  bool gate(const ProposedCall& call);
  bool carry_out(const ProposedCall& call, const AcceptedCall& accepted);
  void answer(const ProposedCall& call, const ToolOutcome& outcome,
              std::optional<std::string> operation_id, bool replayed = false);
  // For a call that was cleared but then not executed. The condition keeps a counter at 0 from
  // going below it.
  void give_back_step() { state_.steps_used -= state_.steps_used > 0 ? 1 : 0; }
  RunPhase end_phase() const;

  const RunDriver& driver_;
  RunJournal* journal_;
  RunState& state_;
  std::vector<ToolDefinition> tools_;
  RunReport report_;
};

std::optional<std::string> Leg::record(RunPhase phase, std::optional<InFlight> in_flight) {
  // Running without a journal counts as recorded, so callers need no case of their own for it.
  if (journal_ == nullptr) {
    return std::nullopt;
  }
  auto recorded = journal_->record({phase, state_.run_id, memory(), state_.steps_used,
                                    state_.model_calls_used, std::move(in_flight)});
  if (!recorded) {
    return std::move(recorded).error();
  }
  return std::nullopt;
}

void Leg::record_or_log(RunPhase phase, std::string_view failure) {
  if (auto error = record(phase)) {
    logging::error(kTarget, failure, {{"run", state_.run_id}, {"error", *error}});
    report_.fully_recorded = false;
  }
}

RunReport Leg::run(const std::optional<std::vector<std::string>>& groups) {
  tools_ = offered_tools(driver_.tools, driver_.executor, groups);
  // Added before the opening record so that the note is stored with the round. It reaches the
  // model after the results, once the round is complete; without a pending round it is not used.
  if (driver_.answers.note && memory().pending) {
    round().notes.push_back(*driver_.answers.note);
  }
  // Nothing has happened yet, so a leg that cannot be stored ends here, before a model call or a
  // tool. Later progress records only log their failure, because the work they describe is already
  // done.
  if (auto error = record(RunPhase::opened)) {
    report_.stop = StopReason{.kind = StopReason::Kind::not_recorded, .detail = *error};
    report_.end = RunPhase::stopped;
    report_.fully_recorded = false;
    report_.model_calls = state_.model_calls_used;
    return std::move(report_);
  }
  // A resumed run still has its pending round and goes straight to pass(), without spending a
  // model call. A new run has none and asks the model first.
  while (memory().pending || model_round()) {
    if (pass() != PassEnd::round_complete) {
      break;
    }
    // The message is built from the pending round, so it must be pushed before the reset. Both
    // happen before the record, so the row shows the round either open or fully answered.
    memory().conversation.push_back(round_answer(round()));
    memory().pending.reset();
    record_or_log(RunPhase::progressed, "could not record a finished round");
  }
  report_.end = end_phase();
  record_or_log(report_.end, "could not record the end of a run");
  report_.model_calls = state_.model_calls_used;
  return std::move(report_);
}

// Also returns false for the normal end, a reply without calls. In that case no stop reason is
// set, and end_phase() reads the leg as finished.
bool Leg::model_round() {
  if (auto reason = check_run_limits(state_)) {
    report_.stop = std::move(reason);
    return false;
  }
  // With a limit of 3 and 3 calls used, a fourth is not made and the report shows used 3, limit 3.
  // Calls of earlier legs count too, since the counter is carried over on resume.
  if (state_.model_calls_used >= state_.limits.max_model_calls) {
    report_.stop = StopReason{.kind = StopReason::Kind::model_call_limit,
                              .used = state_.model_calls_used,
                              .limit = state_.limits.max_model_calls};
    return false;
  }
  ++state_.model_calls_used;  // counted before it is made, whether it succeeds or not
  auto reply = driver_.model.complete(state_.run_id, memory().conversation, tools_);
  if (!reply) {
    report_.text = reply.error();
    report_.stop = StopReason{.kind = StopReason::Kind::model_failed, .detail = reply.error()};
    return false;
  }
  if (!base::is_blank(reply->text)) {
    report_.text = reply->text;
  }
  if (reply->calls.empty()) {
    return false;
  }
  // Checked before the reply enters the conversation, so a cancelled run keeps no assistant turn
  // whose calls nobody answered. The reply's text is still in the report.
  if (state_.cancel->load()) {
    report_.stop = StopReason{StopReason::Kind::cancelled};
    return false;
  }
  // The turn copies the calls, so it has to be built before the next line moves them out of the
  // reply.
  memory().conversation.push_back(assistant_turn(*reply));
  memory().pending = PendingRound{std::move(reply->calls), {}, {}, {}};
  return true;
}

PassEnd Leg::pass() {
  // By index: answering a call never adds calls, but the round is reached through the report.
  for (std::size_t i = 0; i < round().calls.size(); ++i) {
    const ProposedCall call = round().calls[i];
    // Calls answered in an earlier leg are skipped. A call that starts waiting does not end the
    // pass, so the ones after it are still handled.
    if (!has_result(round(), call.id) && !handle(call)) {
      return PassEnd::stopped;
    }
  }
  const bool waiting =
      std::any_of(round().calls.begin(), round().calls.end(),
                  [&](const ProposedCall& call) { return !has_result(round(), call.id); });
  return waiting ? PassEnd::paused : PassEnd::round_complete;
}

// The order of the checks matters: a refusal by the customer comes first, then a call still
// waiting, then a replay from the record, and only then the gateway. An approved call passes the
// first two and goes on.
bool Leg::handle(const ProposedCall& call) {
  const auto decision = driver_.answers.decisions.find(call.id);
  const bool decided = decision != driver_.answers.decisions.end();
  if (decided && decision->second != Decision::approve) {
    const bool declined = decision->second == Decision::decline;
    answer(call, denied_outcome(std::string(declined ? kDeclined : kRevise)), std::nullopt);
    return true;
  }
  const auto& asking = round().asking;
  // No new step or question is recorded for it. Returning true lets the pass go on to the next
  // call.
  if (!decided && std::find(asking.begin(), asking.end(), call.id) != asking.end()) {
    return true;  // it keeps waiting for the customer
  }
  std::string operation_id = derive_operation_id(state_.run_id, call.name, call.input);
  // Holds successful writes only, see carry_out(). If a round proposes the same write twice with
  // equal arguments, both get the same id: the first is executed, the second is answered here and
  // marked as replayed. A write that failed is not found and may be tried again.
  if (const auto done = memory().completed.find(operation_id); done != memory().completed.end()) {
    const ToolOutcome recorded = done->second;
    answer(call, recorded, std::move(operation_id), true);
    return true;
  }
  return gate(call);
}

// A refused call is answered and the pass goes on, whereas a reached limit returns false and
// leaves the call without a result in the pending round.
bool Leg::gate(const ProposedCall& call) {
  if (auto reason = check_run_limits(state_)) {
    report_.stop = std::move(reason);
    return false;
  }
  // With a limit of 10, a call is still checked at 9 used steps and the leg stops at 10. Replays
  // and refusals by the customer never get here, so they work even when the limit is reached.
  if (state_.steps_used >= state_.limits.max_steps) {
    report_.stop = StopReason{.kind = StopReason::Kind::step_limit,
                              .used = state_.steps_used,
                              .limit = state_.limits.max_steps};
    return false;
  }
  GatewayVerdict verdict =
      check_tool_call(driver_.tools, state_, call.id, call.name, call.input, driver_.answers);
  auto* cleared = std::get_if<verdict::Run>(&verdict);
  if (cleared == nullptr) {
    const ToolOutcome outcome = refusal_outcome(verdict);
    if (!outcome.needs_confirmation) {
      answer(call, outcome, std::nullopt);
      return true;
    }
    // Only the step is noted, not a result. The missing result is what makes pass() report a
    // pause.
    memory().steps.push_back(step_of(call, outcome, std::nullopt));
    auto& asking = round().asking;
    // The id may be listed already, since an approved call comes back through here and can be
    // asked about again.
    if (std::find(asking.begin(), asking.end(), call.id) == asking.end()) {
      asking.push_back(call.id);
    }
    return true;
  }
  return carry_out(call, cleared->call);
}

bool Leg::carry_out(const ProposedCall& call, const AcceptedCall& accepted) {
  const bool writes = accepted.tool->writes;
  if (writes) {
    // The operation id must be in the row before the effect begins. If the process ends during
    // execute(), answer_cut_off_call() finds the call by that id. When this record fails, the tool
    // is not run.
    if (auto error = record(RunPhase::in_flight, InFlight{accepted.operation_id, call.name})) {
      give_back_step();
      report_.stop = StopReason{.kind = StopReason::Kind::not_recorded, .detail = *error};
      return false;
    }
  }
  // The last look at the flag before the effect, placed after the record so that a cancellation
  // during it still counts. The call gets a step but no result, so it stays open in the round.
  if (state_.cancel->load()) {
    give_back_step();
    memory().steps.push_back(
        step_of(call, denied_outcome(std::string(kStoppedBefore)), accepted.operation_id));
    report_.stop = StopReason{StopReason::Kind::cancelled};
    return false;
  }
  ToolOutcome outcome = checked_success(driver_.executor.execute(accepted), accepted);
  // Reads are not remembered, so the same read proposed again is carried out anew. This comes
  // after checked_success(), so a success without evidence is not kept for replay.
  if (outcome.status == OutcomeStatus::ok && writes) {
    memory().completed[accepted.operation_id] = outcome;
  }
  answer(call, outcome, accepted.operation_id);
  // Written after both the completed entry and the result are in memory, so one record stores them
  // together.
  record_or_log(RunPhase::progressed, "could not record a completed step");
  return true;
}

void Leg::answer(const ProposedCall& call, const ToolOutcome& outcome,
                 std::optional<std::string> operation_id, bool replayed) {
  // The step is the lasting history of the run, while the result belongs to the round and is what
  // has_result() looks for.
  memory().steps.push_back(step_of(call, outcome, std::move(operation_id), replayed));
  round().results.emplace_back(call.id, make_tool_result(call.id, outcome));
}

// An expired run has nothing left to wait for: its open calls can never be approved.
RunPhase Leg::end_phase() const {
  const bool expired = report_.stop && report_.stop->kind == StopReason::Kind::expired;
  // Waiting calls win over other stop reasons. If one call waits and the next hits the step limit,
  // the leg ends as awaiting confirmation, with the step limit still in the report.
  if (!expired && !open_confirmations(report_.memory.pending).empty()) {
    return RunPhase::awaiting_confirmation;
  }
  return report_.stop ? RunPhase::stopped : RunPhase::finished;
}

std::chrono::system_clock::time_point deadline_of(std::string_view stored, const RunClock& clock) {
  const auto parsed = base::parse_rfc3339(stored);
  if (!parsed) {
    return clock.now();
  }
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(*parsed);
}

// The call the row names as under way. A write keyed by its operation id is left open: carried
// out again under the same id (with the customer's approval, as before) it finds the row the cut
// off attempt wrote or writes it now, once either way. Any other is answered as unclear.
void answer_cut_off_call(const ToolRegistry& tools, StoredRun& run) {
  if (!run.in_flight || !run.memory.pending) {
    return;
  }
  PendingRound& round = *run.memory.pending;
  for (const ProposedCall& call : round.calls) {
    // The row names the operation, not the call id, so each call's operation id is derived again
    // and compared. Calls with a result are passed over, as an equal call may have been answered
    // before.
    const bool cut_off =
        derive_operation_id(run.run_id, call.name, call.input) == run.in_flight->operation_id;
    if (cut_off && !has_result(round, call.id)) {
      const ToolSpec* spec = tools.find_tool(call.name);
      // A tool that is no longer in the catalogue has no spec and is answered as unclear as well.
      if (spec != nullptr && spec->keyed_by_operation) {
        return;
      }
      const ToolOutcome outcome =
          with_operation_id(fmt::format(kCutOff, call.name), run.in_flight->operation_id);
      run.memory.steps.push_back(step_of(call, outcome, run.in_flight->operation_id));
      round.results.emplace_back(call.id, make_tool_result(call.id, outcome));
      return;
    }
  }
}

}  // namespace

RunReport run_agent_loop(const RunDriver& driver, RunJournal* journal, RunMemory memory,
                         const std::optional<std::vector<std::string>>& groups, RunState& state) {
  // The counters in state are changed in place, so the caller sees them after the leg too.
  return Leg(driver, journal, std::move(memory), state).run(groups);
}

std::expected<std::optional<ResumableRun>, AgentError> load_run_for_resume(
    db::Pool& pool, const ToolRegistry& tools, std::string_view run_id,
    std::string_view account_key, const RunClock& clock) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(agent_error(connection.error()));
  }
  auto stored = load_agent_run(connection->get(), run_id, account_key);
  if (!stored) {
    return std::unexpected(std::move(stored).error());
  }
  // No row for this run and account is not an error but an empty result.
  if (!*stored) {
    return std::nullopt;
  }
  StoredRun run = std::move(**stored);
  // Changes only the loaded copy. The answer reaches the database with the opening record of the
  // next leg.
  answer_cut_off_call(tools, run);
  RunState state;
  state.run_id = run.run_id;
  // Taken from the monotonic clock, unlike the deadline below, which is a wall-clock time and
  // keeps running while the run is paused.
  state.started = clock.monotonic();
  state.steps_used = run.steps_used;
  state.model_calls_used = run.model_calls;
  state.expires_at = deadline_of(run.expires_at, clock);
  state.clock = &clock;
  return ResumableRun{std::move(run), std::move(state)};
}

}  // namespace mirevast::agent
