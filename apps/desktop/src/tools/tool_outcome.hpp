#pragma once
// How every tool call of the agent ends: one outcome with a status, a German message for the
// model, the evidence behind it, and whether the call waits for the customer's confirmation.
// The executor ends its operations with the builders below; refusals, declines and pauses are
// the run loop's own outcomes. The model reads status_outcome of it back.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::tools {

enum class OutcomeStatus { ok, needs_input, denied, failed, unknown, partial };

inline constexpr std::array<std::string_view, 6> kOutcomeStatusNames = {
    "ok", "needs_input", "denied", "failed", "unknown", "partial"};

std::string_view outcome_status_name(OutcomeStatus status);
std::optional<OutcomeStatus> outcome_status_named(std::string_view name);

struct ToolOutcome {
  OutcomeStatus status = OutcomeStatus::ok;
  std::string message;
  Json evidence = Json::object();
  bool needs_confirmation = false;

  bool operator==(const ToolOutcome&) const = default;
};

ToolOutcome ok_outcome(std::string message, Json evidence);
// Evidence {}.
ToolOutcome failed_outcome(std::string message);
// Evidence {"missing": names}: the arguments the answer to the question must supply.
ToolOutcome missing_fields_outcome(std::string question, const std::vector<std::string>& names);
// A write that may or may not have landed: evidence {"operation_id": id}.
ToolOutcome with_operation_id(std::string message, std::string_view operation_id);
// A call that was not carried out: evidence {}.
ToolOutcome denied_outcome(std::string message, bool needs_confirmation = false);

// {"evidence", "message", "status"}, the object the model reads; needs_confirmation is left out.
Json status_outcome(const ToolOutcome& outcome);

// The tool-result block that answers the model's call: {"type": "tool_result", "tool_use_id",
// "content": status_outcome as compact canonical text, "is_error": denied or failed}.
Json make_tool_result(std::string_view call_id, const ToolOutcome& outcome);

}  // namespace mirevast::tools
