#pragma once
// The agent's three entry points: run a task (a new one, or the continuation of one that
// paused), list the signed-in account's open tasks, and list the tools a task can use. A run
// belongs to the cloud account that started it and to the account scope it works in; it is
// loaded, listed and continued only under both.

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assistant/agent/agent_error.hpp"
#include "assistant/agent/calls/confirmation.hpp"
#include "assistant/agent/model/agent_model.hpp"
#include "assistant/agent/run/run_loop.hpp"
#include "assistant/agent/run/run_state.hpp"
#include "assistant/agent/tool_frame.hpp"
#include "base/json.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::agent {

struct TaskRequest {
  std::string prompt;                 // untrimmed; may be blank for a continuation
  std::optional<std::string> run_id;  // none starts a new run
  std::vector<ConfirmationInput> confirmations;
  // The tool groups the task may use; none offers every tool.
  std::optional<std::vector<std::string>> modules;
  // Of a new run: the conversation it starts on (the chat's context), in place of the prompt
  // alone.
  std::optional<std::vector<Json>> conversation = std::nullopt;
};

using ModelFactory =
    std::function<std::expected<std::unique_ptr<AgentModel>, AgentError>(runtime::AppState&)>;

// What a task runs with. Tests put their own model, operations and clock in.
struct TaskSetup {
  // None: the hosted AI chat of the signed-in account where its functions address is set, else
  // the configured provider's (make_agent_model).
  ModelFactory model;
  // None: the operations of the agent's registry.
  std::optional<std::span<const Operation>> operations = std::nullopt;
  const RunClock* clock = &system_run_clock();
  // A flag the caller raises to stop the run (the chat's stop button); none: the run's own.
  std::shared_ptr<std::atomic<bool>> cancel = nullptr;
};

// One leg of a task, for a caller that reports it in its own way: the leg's report and how
// many of its steps the run had taken before.
struct TaskLeg {
  RunReport report;
  std::size_t earlier_steps = 0;
};

// The checks and the leg of run_agent_task; a leg that was not fully recorded is no error here.
std::expected<TaskLeg, AgentError> run_task_leg(runtime::AppState& state,
                                                const TaskRequest& request,
                                                const TaskSetup& setup = {});

// The pending summaries as the owner sees them, with what a deletion takes along.
Json owner_pending_summaries(runtime::AppState& state, const std::optional<PendingRound>& round);

inline constexpr std::int64_t kOpenRunsListed = 20;

// Runs the task until it finishes, stops or waits for the customer, and answers
// {"runId", "text", "steps", "pending", "stopped", "modelCalls", "completedEffects",
// "status"}. Nothing is stored when the call fails before the run begins.
std::expected<Json, AgentError> run_agent_task(runtime::AppState& state, const TaskRequest& request,
                                               const TaskSetup& setup = {});

// The open runs of the signed-in account in its scope, the latest first, at most
// kOpenRunsListed; an empty list when nobody is signed in.
std::expected<Json, AgentError> open_agent_runs(runtime::AppState& state);

// {"name", "description"} of every tool of the executor, in catalogue order.
Json agent_available_tools(runtime::AppState& state);

}  // namespace mirevast::agent
