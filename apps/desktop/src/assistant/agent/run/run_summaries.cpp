/*
 * Turns stored run data into the JSON objects the front end reads. summarize_open_run is built
 * from the others: it takes the waiting calls from pending_summaries, which in turn asks
 * summarize_pending_call for each open confirmation, and the count from completed_effects. Nothing
 * here changes a run.
 */
#include "assistant/agent/run/run_summaries.hpp"

#include <algorithm>

#include "assistant/agent/calls/gateway.hpp"

namespace mirevast::agent {

Json summarize_step(const StepRecord& step) {
  // "operationId" is present for every step and null where the step has none.
  return Json{{"tool", step.tool},
              {"status", outcome_status_name(step.status)},
              {"message", step.message},
              {"evidence", step.evidence},
              {"operationId", or_null(step.operation_id)},
              {"replayed", step.replayed}};
}

std::optional<Json> summarize_pending_call(const ToolRegistry& tools, const ProposedCall& call,
                                           const CallDetails& details) {
  const ToolSpec* spec = tools.find_tool(call.name);
  // The description and the risk come from the catalogue, so a stored call whose tool is no longer
  // registered cannot be described.
  if (spec == nullptr) {
    return std::nullopt;
  }
  Json summary{{"callId", call.id},
               {"tool", call.name},
               {"summary", spec->description},
               {"arguments", call.input},
               {"risk", risk_tier_label(spec->risk)}};
  // An empty std::function tests false, so callers without details pass nothing. The key is
  // missing, not null, when the function has nothing to add.
  if (details) {
    if (auto shown = details(call)) {
      summary["details"] = std::move(*shown);
    }
  }
  return summary;
}

Json pending_summaries(const ToolRegistry& tools, const std::optional<PendingRound>& round,
                       const CallDetails& details) {
  Json pending = Json::array();
  for (const ProposedCall* call : open_confirmations(round)) {
    // Calls without a summary are skipped, so the array can be shorter than the list of open
    // confirmations.
    if (auto summary = summarize_pending_call(tools, *call, details)) {
      pending.push_back(std::move(*summary));
    }
  }
  return pending;
}

std::uint64_t completed_effects(const std::vector<StepRecord>& steps) {
  // Counts by status alone: replayed steps that ended ok count too, as do steps that changed
  // nothing.
  return static_cast<std::uint64_t>(
      std::count_if(steps.begin(), steps.end(),
                    [](const StepRecord& s) { return s.status == OutcomeStatus::ok; }));
}

Json summarize_open_run(const ToolRegistry& tools, const StoredRun& run,
                        const CallDetails& details) {
  // "unresolvedEffect" names the tool of the operation still marked as in flight, or is null when
  // there is none.
  return Json{{"runId", run.run_id},
              {"prompt", run.prompt},
              {"status", run_status_name(run.status)},
              {"pending", pending_summaries(tools, run.memory.pending, details)},
              {"unresolvedEffect", run.in_flight ? Json(run.in_flight->tool) : Json(nullptr)},
              {"completedEffects", completed_effects(run.memory.steps)}};
}

Json available_tools(const ToolRegistry& tools, const ToolExecutor& executor) {
  Json listed = Json::array();
  for (const ToolDefinition& tool : offered_tools(tools, executor, std::nullopt)) {
    listed.push_back(Json{{"name", tool.name}, {"description", tool.description}});
  }
  return listed;
}

}  // namespace mirevast::agent
