#pragma once
// Everything a run knows besides its counters and clocks, kept as one JSON document in the
// "memory" column of its agent_runs row so that the run outlives the process that runs it: the
// conversation with the model, the outcome of every successful write by operation id, the round
// of proposed calls still being worked through, and every step taken. The journal stores the two
// lists that only grow (conversation and steps) an entry at a time beside the rest of the
// document, and the process that continues the run reads it all back whole.
//
// The writer puts each record's fields in their declared order and every JSON value inside
// (arguments, evidence, messages) in canonical form; the reader is strict, and a document it
// refuses is never patched: such a run can neither be listed nor continued.

#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assistant/agent/tool_frame.hpp"
#include "base/json.hpp"
#include "tools/tool_outcome.hpp"

namespace mirevast::agent {

struct ProposedCall {
  std::string id;  // the model's id of the call; results and answers name it
  std::string name;
  Json input;

  bool operator==(const ProposedCall&) const = default;
};

struct PendingRound {
  std::vector<ProposedCall> calls;  // in the model's order
  // [call id, the tool-result block that goes back to the model], in the order produced.
  std::vector<std::pair<std::string, Json>> results;
  std::vector<std::string> asking;  // ids held for the customer's confirmation, each once
  std::vector<std::string> notes;   // what the customer typed while the round waited

  bool operator==(const PendingRound&) const = default;
};

struct StepRecord {
  std::string tool;
  Json arguments;
  // Of a call carried out, replayed, or let through after the run was stopped; none for a call
  // declined, sent back, held or refused.
  std::optional<std::string> operation_id;
  OutcomeStatus status = OutcomeStatus::ok;
  std::string message;
  Json evidence = Json::object();
  bool replayed = false;

  bool operator==(const StepRecord&) const = default;
};

struct RunMemory {
  std::vector<Json> conversation;  // provider messages {"role", "content"}, oldest first
  std::map<std::string, ToolOutcome> completed;  // ok outcomes of writes, by operation id
  std::optional<PendingRound> pending;
  std::vector<StepRecord> steps;

  bool operator==(const RunMemory&) const = default;
};

// The document of a run that has just opened on the task.
RunMemory new_run_memory(std::string_view task);

// Appends the compact document: {"conversation", "completed", "pending", "steps"}.
void serialize_run_memory(const RunMemory& memory, std::string& out);
std::string run_memory_text(const RunMemory& memory);
// The document with "conversation" and "steps" left empty, and each of their entries on its own:
// the journal appends the entries instead of writing every list again with each step.
std::string run_memory_head_text(const RunMemory& memory);
std::string run_step_text(const StepRecord& step);
std::string conversation_entry_text(const Json& entry);
std::expected<StepRecord, std::string> parse_run_step(std::string_view text);
std::expected<Json, std::string> parse_conversation_entry(std::string_view text);

// The document, or an English description of why it is unreadable (for the log).
std::expected<RunMemory, std::string> parse_run_memory(std::string_view text);

// The calls of the round that wait for the customer: in "asking" and not yet answered, in the
// round's order. None for no round.
std::vector<const ProposedCall*> open_confirmations(const std::optional<PendingRound>& round);
// The calls point into the round: a round that goes away with the call would leave them dangling.
std::vector<const ProposedCall*> open_confirmations(std::optional<PendingRound>&& round) = delete;

// Whether the round holds a result for the call.
bool has_result(const PendingRound& round, std::string_view call_id);

}  // namespace mirevast::agent
