#pragma once
// One leg of an agent run: ask the model for the next step, pass every call it proposes
// through the gateway, have the cleared ones carried out, give the outcomes back, and repeat
// until the model answers without a call, a limit or a cancellation stops the run, or a call
// waits for the customer. Every change is handed to the journal: when the leg opens, right
// before each write (with its operation id), after each call and round, and at the end. A
// write proposed again in the same run with equal arguments is answered from the run's record
// instead of being carried out twice.
//
// A leg is strictly sequential; the only state it shares is the run's cancel flag.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent/agent_store.hpp"
#include "assistant/agent/calls/confirmation.hpp"
#include "assistant/agent/calls/tool_executor.hpp"
#include "assistant/agent/model/agent_model.hpp"
#include "assistant/agent/run/run_journal.hpp"
#include "assistant/agent/run/run_state.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::agent {

struct RunDriver {
  const ToolRegistry& tools;  // the catalogue the calls are checked against
  AgentModel& model;
  const ToolExecutor& executor;
  const ConfirmationSet& answers;  // the decisions and approvals of this leg, and the note
};

struct RunReport {
  std::string run_id;
  // The last reply of this leg that was not blank, or the model's error text.
  std::string text;
  RunMemory memory;
  std::optional<StopReason> stop;
  RunPhase end = RunPhase::finished;  // awaiting_confirmation, finished or stopped
  std::uint32_t model_calls = 0;
  bool fully_recorded = true;  // every record of this leg reached the row
};

// Never fails as a whole: every failure ends in the report. Without a journal every record
// succeeds at once. With groups, the model is offered only tools registered under those names.
RunReport run_agent_loop(const RunDriver& driver, RunJournal* journal, RunMemory memory,
                         const std::optional<std::vector<std::string>>& groups, RunState& state);

struct ResumableRun {
  StoredRun stored;
  RunState state;
};

// The account's stored run with a fresh leg's state: the counters and the deadline carry
// over, the time limit starts again. A deadline that does not read is taken as now, so the run
// stops as expired at once. A call that was under way when the row was last written is
// answered "unknown" with its operation id: it may or may not have had its effect, and is
// never carried out again unasked.
std::expected<std::optional<ResumableRun>, AgentError> load_run_for_resume(
    db::Pool& pool, const ToolRegistry& tools, std::string_view run_id,
    std::string_view account_key, const RunClock& clock = system_run_clock());

}  // namespace mirevast::agent
