#pragma once
// The rule that keeps the agent from carrying out a risky call on the model's word alone.
// Calls of tiers 0 and 1 run without asking. From tier 2 up a call runs only when the customer
// approved exactly this call — its id, its tool, its arguments — in the answer that resumed the
// run; otherwise it is held and the run pauses for the customer.
//
// An approval belongs to one call of the round that was shown: an answer for an id that the
// round does not hold allows nothing, a later answer for the same call replaces an earlier one
// (approve then decline is a decline), and an approval never carries over to another call, so a
// new proposal with the same arguments is asked for again.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent/agent_error.hpp"
#include "assistant/agent/run/run_memory.hpp"
#include "assistant/agent/tool_frame.hpp"
#include "base/json.hpp"
#include "base/record_form.hpp"

namespace mirevast::agent {

enum class Decision { approve, decline, revise };

// One answer of the customer to one held call.
struct ConfirmationInput {
  std::string call_id;
  std::string tool;
  Json arguments;  // what the customer was shown
  Decision decision = Decision::decline;
};

// {"callId", "tool", "arguments", "decision"}, all required; also as an array of the four in this
// order. "decision" is "approve", "decline" or "revise", nothing else.
const base::RecordForm<ConfirmationInput>& confirmation_input_form();

struct Approval {
  std::string call_id;
  std::string tool;
  std::string digest;  // arguments_digest of the arguments that were approved
};

// The customer's answers as one leg of the run consults them; built afresh for every
// continuation and never stored.
struct ConfirmationSet {
  std::vector<Approval> approvals;
  std::map<std::string, Decision, std::less<>> decisions;  // the last answer per call id
  std::optional<std::string> note;  // the typed text, untrimmed, when it holds more than blanks
};

// The answers against the round they answer: decisions of every answer, approvals only for the
// calls of that round whose last answer approves.
ConfirmationSet build_run_decisions(const std::vector<ConfirmationInput>& answers,
                                    std::string_view typed_text,
                                    const std::optional<PendingRound>& round);

// An answer that approves and adds text is refused as a whole: a change has to be sent as
// "revise". The refusal, or none.
std::optional<AgentError> refuse_amended_approval(std::string_view typed_text,
                                                  const std::vector<ConfirmationInput>& answers);

struct ConfirmationVerdict {
  enum class Kind {
    allowed,
    arguments_changed,   // the call was approved, but with other arguments than it carries
    needs_confirmation,  // nothing approves this call
  };
  Kind kind;
  RiskTier tier;
  bool confirmed = false;  // allowed on an approval rather than by its tier
};

// The tool's tier is the registry's (ToolRegistry::classify_action_risk).
ConfirmationVerdict check_call_confirmation(const ToolRegistry& tools, std::string_view call_id,
                                            std::string_view tool, const Json& arguments,
                                            const ConfirmationSet& answers);

}  // namespace mirevast::agent
