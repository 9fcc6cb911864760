/*
 * Turns the customer's answers to held calls into a set of approvals and decisions, and judges
 * each proposed call against that set. build_run_decisions ties an approval to a call id, a tool
 * and a digest of the arguments; check_call_confirmation then compares a call with those three.
 * refuse_amended_approval looks at the raw answers and leaves the set alone, so a caller has to
 * consult it separately. Nothing is kept here between calls: the set travels through the caller.
 */
#include "assistant/agent/calls/confirmation.hpp"

#include <algorithm>
#include <array>

#include "assistant/agent/run/operation_id.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::agent {

namespace {

// In the order of the Decision enumerators; a new enumerator needs its name at the same position.
constexpr std::array<std::string_view, 3> kDecisionNames = {"approve", "decline", "revise"};

// Hands a JSON value through unchanged, whatever its type. The two functions for the stored form
// do nothing, as the form serves only a json_only_field.
struct JsonValueForm {
  static constexpr bool kOptionalInJson = false;
  void read_stored(Json&, std::string_view) const {}
  std::string stored(const Json&) const { return {}; }
  Json json(const Json& member) const { return member; }
  base::JsonRead<Json> read_json(const Json& value) const { return value; }
};

// The result points into the round and holds only as long as the round does. Null stands for no
// round as well as for an id the round lacks.
const ProposedCall* call_of_round(const std::optional<PendingRound>& round,
                                  std::string_view call_id) {
  if (!round) {
    return nullptr;
  }
  const auto found = std::find_if(round->calls.begin(), round->calls.end(),
                                  [&](const ProposedCall& call) { return call.id == call_id; });
  return found == round->calls.end() ? nullptr : &*found;
}

}  // namespace

const base::RecordForm<ConfirmationInput>& confirmation_input_form() {
  using base::json_only_field;
  static const base::RecordForm<ConfirmationInput> form{
      "struct ConfirmationInput",
      {json_only_field("callId", &ConfirmationInput::call_id, base::TextForm{}),
       json_only_field("tool", &ConfirmationInput::tool, base::TextForm{}),
       json_only_field("arguments", &ConfirmationInput::arguments, JsonValueForm{}),
       json_only_field("decision", &ConfirmationInput::decision,
                       base::EnumForm<Decision>{kDecisionNames, Decision::decline})}};
  return form;
}

ConfirmationSet build_run_decisions(const std::vector<ConfirmationInput>& answers,
                                    std::string_view typed_text,
                                    const std::optional<PendingRound>& round) {
  ConfirmationSet set;
  // Addresses of the last answer per id. Comparing them in the second pass yields at most one
  // approval per id: for a call of the round, approve then decline leaves none, decline then
  // approve leaves one.
  std::map<std::string, const ConfirmationInput*, std::less<>> last;
  for (const ConfirmationInput& answer : answers) {
    set.decisions[answer.call_id] = answer.decision;
    last[answer.call_id] = &answer;
  }
  for (const ConfirmationInput& answer : answers) {
    const bool final_answer = last[answer.call_id] == &answer;
    if (final_answer && answer.decision == Decision::approve &&
        call_of_round(round, answer.call_id) != nullptr) {
      set.approvals.push_back({answer.call_id, answer.tool, arguments_digest(answer.arguments)});
    }
  }
  if (!base::is_blank(typed_text)) {
    set.note = std::string(typed_text);
  }
  return set;
}

std::optional<AgentError> refuse_amended_approval(std::string_view typed_text,
                                                  const std::vector<ConfirmationInput>& answers) {
  const bool approves = std::any_of(answers.begin(), answers.end(), [](const auto& answer) {
    return answer.decision == Decision::approve;
  });
  if (approves && !base::is_blank(typed_text)) {
    return AgentError{AgentError::Kind::amended_approval};
  }
  return std::nullopt;
}

ConfirmationVerdict check_call_confirmation(const ToolRegistry& tools, std::string_view call_id,
                                            std::string_view tool, const Json& arguments,
                                            const ConfirmationSet& answers) {
  using Kind = ConfirmationVerdict::Kind;
  const RiskTier tier = tools.classify_action_risk(tool);
  // The free tiers are listed by name, so any other tier, a newly added one included, goes on to
  // the approval search.
  if (tier == RiskTier::read || tier == RiskTier::low_write) {
    return {Kind::allowed, tier, false};
  }
  const auto approval =
      std::find_if(answers.approvals.begin(), answers.approvals.end(),
                   [&](const Approval& candidate) { return candidate.call_id == call_id; });
  if (approval == answers.approvals.end()) {
    return {Kind::needs_confirmation, tier, false};
  }
  // If "c1" was approved with {"amount_cents": 500} and now carries 900, the id is found but the
  // digests differ, so the verdict is arguments_changed and not needs_confirmation.
  if (approval->tool == tool && approval->digest == arguments_digest(arguments)) {
    return {Kind::allowed, tier, true};
  }
  return {Kind::arguments_changed, tier, false};
}

}  // namespace mirevast::agent
