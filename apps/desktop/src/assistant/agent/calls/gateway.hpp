#pragma once
// The gate between the agent's model and the executor: which tools the model is offered, and
// the check of every call it proposes before anything is carried out. A call passes only when
// the run may still take a step, the tool is in the catalogue, the arguments keep to its schema
// and the confirmation rule lets it through; every refusal becomes an outcome the model reads
// (or, for a call that needs the customer, a call that waits). The gateway keeps no state; the
// one change it makes is counting the step of a call it clears.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "assistant/agent/calls/confirmation.hpp"
#include "assistant/agent/calls/schema_check.hpp"
#include "assistant/agent/calls/tool_executor.hpp"
#include "assistant/agent/run/run_state.hpp"
#include "base/json.hpp"

namespace mirevast::agent {

// One tool as the model (and the front end's tool list) sees it.
struct ToolDefinition {
  std::string name;
  std::string
      description;    // "{description} Voraussetzung: {precondition} Erfolg bedeutet: {result}"
  Json input_schema;  // {"type": "object"} when the catalogue's text does not read
};

ToolDefinition make_tool_definition(const ToolRegistry& tools, const ToolSpec& spec);

// The catalogue entries the executor handles, in catalogue order; with groups, only those
// registered under one of the names, compared exactly (an empty list offers nothing).
std::vector<ToolDefinition> offered_tools(const ToolRegistry& tools, const ToolExecutor& executor,
                                          const std::optional<std::vector<std::string>>& groups);

// The findings of the schema check; one naming an unknown tool or an unreadable schema.
std::vector<ArgumentError> validate_tool_arguments(const ToolRegistry& tools, std::string_view name,
                                                   const Json& arguments);

namespace verdict {
struct Run {
  AcceptedCall call;
};
struct UnknownTool {
  std::string name;
};
struct InvalidArguments {
  std::vector<ArgumentError> errors;
};
struct NeedsConfirmation {
  std::string tool;
  RiskTier tier;
};
struct ConfirmedOtherArguments {
  std::string tool;
};
struct Stop {
  StopReason reason;
};
}  // namespace verdict

using GatewayVerdict =
    std::variant<verdict::Run, verdict::UnknownTool, verdict::InvalidArguments,
                 verdict::NeedsConfirmation, verdict::ConfirmedOtherArguments, verdict::Stop>;

// The first rule that applies: the stop check, the step limit, the catalogue, the schema, the
// confirmation rule. Counts one step only when it clears the call.
GatewayVerdict check_tool_call(const ToolRegistry& tools, RunState& state, std::string_view call_id,
                               std::string_view tool, const Json& arguments,
                               const ConfirmationSet& answers);

// The outcome the model gets for a refusing verdict (any but Run).
ToolOutcome refusal_outcome(const GatewayVerdict& verdict);

}  // namespace mirevast::agent
