#pragma once
// What the front end sees of runs: each step, each call waiting for the customer, each open
// run, each tool. A step's arguments are never sent.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "assistant/agent/agent_store.hpp"
#include "assistant/agent/calls/tool_executor.hpp"
#include "assistant/agent/run/run_memory.hpp"
#include "base/json.hpp"

namespace mirevast::agent {

// {"tool", "status", "message", "evidence", "operationId", "replayed"}.
Json summarize_step(const StepRecord& step);

// What the owner should see beside a call's arguments before deciding on it (what else it takes
// with it); none for most calls.
using CallDetails = std::function<std::optional<Json>(const ProposedCall& call)>;

// {"callId", "tool", "summary", "arguments", "risk"}, and "details" when there are some; none
// for a tool the catalogue does not hold.
std::optional<Json> summarize_pending_call(const ToolRegistry& tools, const ProposedCall& call,
                                           const CallDetails& details = {});

// The summaries of the round's open confirmations in the round's order.
Json pending_summaries(const ToolRegistry& tools, const std::optional<PendingRound>& round,
                       const CallDetails& details = {});

// How many of the steps ended "ok".
std::uint64_t completed_effects(const std::vector<StepRecord>& steps);

// {"runId", "prompt", "status", "pending", "unresolvedEffect", "completedEffects"}.
Json summarize_open_run(const ToolRegistry& tools, const StoredRun& run,
                        const CallDetails& details = {});

// {"name", "description"} of every tool the executor handles, in catalogue order.
Json available_tools(const ToolRegistry& tools, const ToolExecutor& executor);

}  // namespace mirevast::agent
