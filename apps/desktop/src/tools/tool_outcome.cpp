/*
 * Builds the outcomes that end tool calls and renders them as the JSON the model reads. The
 * builders set the status and, except for ok_outcome, the shape of the evidence; make_tool_result
 * wraps the text of status_outcome into the block answering the call. Status names are found by
 * enum position, so kOutcomeStatusNames must keep the order of OutcomeStatus.
 */
#include "tools/tool_outcome.hpp"

#include "base/canonical_json.hpp"

namespace mirevast::tools {

std::string_view outcome_status_name(OutcomeStatus status) {
  return kOutcomeStatusNames[static_cast<std::size_t>(status)];
}

std::optional<OutcomeStatus> outcome_status_named(std::string_view name) {
  // The reverse lookup: index 3 holds "failed" and becomes OutcomeStatus::failed. The match is
  // exact, case included.
  for (std::size_t i = 0; i < kOutcomeStatusNames.size(); ++i) {
    if (kOutcomeStatusNames[i] == name) {
      return static_cast<OutcomeStatus>(i);
    }
  }
  return std::nullopt;
}

ToolOutcome ok_outcome(std::string message, Json evidence) {
  return {OutcomeStatus::ok, std::move(message), std::move(evidence), false};
}

ToolOutcome failed_outcome(std::string message) {
  return {OutcomeStatus::failed, std::move(message), Json::object(), false};
}

ToolOutcome missing_fields_outcome(std::string question, const std::vector<std::string>& names) {
  return {OutcomeStatus::needs_input, std::move(question), Json{{"missing", names}}, false};
}

ToolOutcome with_operation_id(std::string message, std::string_view operation_id) {
  return {OutcomeStatus::unknown, std::move(message), Json{{"operation_id", operation_id}}, false};
}

ToolOutcome denied_outcome(std::string message, bool needs_confirmation) {
  return {OutcomeStatus::denied, std::move(message), Json::object(), needs_confirmation};
}

Json status_outcome(const ToolOutcome& outcome) {
  return Json{{"evidence", outcome.evidence},
              {"message", outcome.message},
              {"status", outcome_status_name(outcome.status)}};
}

Json make_tool_result(std::string_view call_id, const ToolOutcome& outcome) {
  // needs_input, unknown and partial are not flagged as errors; the model learns of them from the
  // status inside the content.
  const bool is_error =
      outcome.status == OutcomeStatus::denied || outcome.status == OutcomeStatus::failed;
  return Json{{"type", "tool_result"},
              {"tool_use_id", call_id},
              {"content", base::canonical_json(status_outcome(outcome))},
              {"is_error", is_error}};
}

}  // namespace mirevast::tools
