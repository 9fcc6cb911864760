/*
 * Replaces the model, the tools, the clock and the journal around an agent run with versions a
 * test controls, each behind the interface the run uses. A test sets replies, outcomes, times or a
 * failing phase first, lets the run go, and then reads what was kept from the public fields. The
 * mutexes in the model and the executor cover calls into them, but not a test's direct use of
 * those fields, so they are best touched while no run is working.
 */
#pragma once
// Stand-ins for the parts around a run: a model that answers from a script and keeps what it
// was asked, an executor that answers every call and counts them, a clock the test moves, and
// a journal that keeps every snapshot and can be told to fail.

#include <chrono>
#include <deque>
#include <expected>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "assistant/agent/calls/tool_executor.hpp"
#include "assistant/agent/model/agent_model.hpp"
#include "assistant/agent/run/run_journal.hpp"
#include "assistant/agent/run/run_state.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent::testing {

using ScriptedReply = std::expected<ModelReply, std::string>;

// The calls of a reply: (id, tool, arguments).
inline ModelReply calls_reply(std::vector<ProposedCall> calls, std::string text = "") {
  return ModelReply{std::move(text), std::move(calls)};
}

class ScriptedModel final : public AgentModel {
 public:
  explicit ScriptedModel(std::vector<ScriptedReply> replies) : replies_(std::move(replies)) {}
  // Each round's reply from the round's number (from 0); the script is not used then.
  explicit ScriptedModel(std::function<ScriptedReply(std::size_t round)> by_round)
      : by_round_(std::move(by_round)) {}

  std::expected<ModelReply, std::string> complete(
      std::string_view, const std::vector<Json>& conversation,
      const std::vector<ToolDefinition>& tools) override {
    const std::lock_guard lock(mutex_);
    // Stored before the round is worked out, so the first call has size 1 and round 0.
    conversations.push_back(conversation);
    tool_counts.push_back(tools.size());
    const std::size_t round = conversations.size() - 1;
    if (by_round_) {
      // Called with the mutex held, so the function must not call complete on this model again:
      // std::mutex cannot be locked twice by one thread.
      return by_round_(round);
    }
    // Tested first because size() - 1 would wrap around on an empty script. The reply has no
    // calls.
    if (replies_.empty()) {
      return ModelReply{"Fertig.", {}};
    }
    // The last reply repeats once the script runs out: with two replies, rounds 0, 1 and 2 get
    // entries 0, 1 and 1.
    return replies_[std::min(round, replies_.size() - 1)];
  }

  std::vector<std::vector<Json>> conversations;
  std::vector<std::size_t> tool_counts;

 private:
  std::mutex mutex_;
  std::vector<ScriptedReply> replies_;
  std::function<ScriptedReply(std::size_t)> by_round_;
};

// Hands every round to a model the test keeps.
class BorrowedModel final : public AgentModel {
 public:
  explicit BorrowedModel(AgentModel& model) : model_(model) {}
  std::expected<ModelReply, std::string> complete(
      std::string_view run_id, const std::vector<Json>& conversation,
      const std::vector<ToolDefinition>& tools) override {
    return model_.complete(run_id, conversation, tools);
  }

 private:
  // Only a reference is held, so the test's model has to outlive this object.
  AgentModel& model_;
};

class CountingExecutor final : public ToolExecutor {
 public:
  ToolOutcome execute(const AcceptedCall& call) const override {
    const std::lock_guard lock(mutex_);
    executed.push_back(call);
    // A scripted outcome is found by tool name and repeats for each call of that tool; a tool
    // without one succeeds. The call is recorded in both cases.
    if (const auto scripted = outcomes.find(call.tool->name); scripted != outcomes.end()) {
      return scripted->second;
    }
    return ok_outcome("Erledigt.", Json{{"tool", call.tool->name}});
  }
  bool handles(std::string_view name) const override {
    return mirevast::testing::program_tools().find_tool(name) != nullptr;
  }

  std::size_t count(std::string_view tool) const {
    const std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const AcceptedCall& call : executed) {
      // The comparison adds 1 for a match and 0 otherwise.
      n += call.tool->name == tool;
    }
    return n;
  }

  std::map<std::string, ToolOutcome, std::less<>> outcomes;
  // Mutable because execute is const and still has to record.
  mutable std::vector<AcceptedCall> executed;

 private:
  mutable std::mutex mutex_;
};

// Both times stand still until the test changes them, and moving one does not move the other. The
// wall clock begins at 09:00 UTC on 1 March 2025.
class ManualClock final : public RunClock {
 public:
  std::chrono::system_clock::time_point now() const override { return wall; }
  std::chrono::steady_clock::time_point monotonic() const override { return steady; }

  std::chrono::system_clock::time_point wall =
      std::chrono::sys_days{std::chrono::year{2025} / 3 / 1} + std::chrono::hours{9};
  std::chrono::steady_clock::time_point steady{};
};

// Holds the fields by value, so each entry keeps the state at the moment it was recorded.
struct RecordedSnapshot {
  RunPhase phase;
  RunMemory memory;
  std::uint32_t steps_used;
  std::uint32_t model_calls;
  std::optional<InFlight> in_flight;
};

class RecordingJournal final : public RunJournal {
 public:
  std::expected<void, std::string> record(const RunSnapshot& snapshot) override {
    // The phase fails on each attempt until the test clears fail_phase. A refused snapshot is not
    // kept, so phases() does not list it.
    if (fail_phase && *fail_phase == snapshot.phase) {
      return std::unexpected("disk full");
    }
    snapshots.push_back({snapshot.phase, snapshot.memory, snapshot.steps_used, snapshot.model_calls,
                         snapshot.in_flight});
    return {};
  }

  std::vector<RunPhase> phases() const {
    std::vector<RunPhase> seen;
    for (const RecordedSnapshot& snapshot : snapshots) {
      seen.push_back(snapshot.phase);
    }
    return seen;
  }

  std::optional<RunPhase> fail_phase;
  std::vector<RecordedSnapshot> snapshots;
};

}  // namespace mirevast::agent::testing
