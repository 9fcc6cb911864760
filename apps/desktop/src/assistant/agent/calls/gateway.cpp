/*
 * Decides whether a call proposed by the model may run, and words the answer when it may not.
 * check_tool_call goes through its rules from the run's limits to the customer's approval and
 * stops at the first that refuses; refusal_outcome turns that verdict into German text for the
 * model. The same schema reading serves both the tool definitions offered to the model and the
 * check of its arguments. The RunState passed in is shared with the caller, and a cleared call
 * raises its steps_used.
 */
#include "assistant/agent/calls/gateway.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "assistant/agent/run/operation_id.hpp"

namespace mirevast::agent {

namespace {

// Has to match the start of the message that the schema check writes for a missing required
// member. If either wording changes alone, missing arguments are reported as a plain failure
// instead of as missing fields.
constexpr std::string_view kMissingPrefix = "Pflichtangabe";

std::string joined(const std::vector<ArgumentError>& errors) {
  std::string text;
  for (const ArgumentError& error : errors) {
    text += text.empty() ? render_argument_error(error) : " " + render_argument_error(error);
  }
  return text;
}

// One missing argument is enough for a missing-fields outcome, even next to other errors: with
// "title" missing and "amount_cents" of the wrong type, the text names both, while the list holds
// only the message about "title".
ToolOutcome invalid_arguments_outcome(const std::vector<ArgumentError>& errors) {
  std::vector<std::string> missing;
  for (const ArgumentError& error : errors) {
    // Tested on the bare message, because the rendered text puts the path in front and would hide
    // the prefix for nested members.
    if (error.message.starts_with(kMissingPrefix)) {
      missing.push_back(error.message);
    }
  }
  if (missing.empty()) {
    return failed_outcome("Die Argumente sind nicht gültig: " + joined(errors));
  }
  return missing_fields_outcome("Es fehlen noch Angaben: " + joined(errors), missing);
}

// std::visit needs an overload for each alternative, so a new verdict does not compile until it
// has its text here.
struct RefusalText {
  ToolOutcome operator()(const verdict::Run&) const {
    return failed_outcome("");  // never asked for: a cleared call is carried out
  }
  ToolOutcome operator()(const verdict::UnknownTool& v) const {
    return failed_outcome(fmt::format(
        "„{}“ ist kein Werkzeug dieses Produkts. Verfügbar sind nur die Werkzeuge dieser Runde.",
        v.name));
  }
  ToolOutcome operator()(const verdict::InvalidArguments& v) const {
    return invalid_arguments_outcome(v.errors);
  }
  ToolOutcome operator()(const verdict::NeedsConfirmation& v) const {
    return denied_outcome(fmt::format("„{}“ ({}) braucht eine ausdrückliche Bestätigung.", v.tool,
                                      risk_tier_label(v.tier)),
                          true);
  }
  ToolOutcome operator()(const verdict::ConfirmedOtherArguments& v) const {
    return denied_outcome(fmt::format(
        "Für „{}“ liegt eine Bestätigung vor, aber für andere Angaben als die jetzt vorgesehenen. "
        "Die Bestätigung gilt für das, was gezeigt wurde.",
        v.tool));
  }
  ToolOutcome operator()(const verdict::Stop& v) const {
    return denied_outcome(stop_reason_text(v.reason));
  }
};

// The registry's reading of the entry's schema, or one of its own for an entry from elsewhere.
ReadSchema schema_of(const ToolRegistry& tools, const ToolSpec& spec) {
  const ReadSchema* read = tools.input_schema(spec);
  return read != nullptr ? *read : read_input_schema(spec);
}

}  // namespace

ToolDefinition make_tool_definition(const ToolRegistry& tools, const ToolSpec& spec) {
  // May hold an error instead of a schema. The tool is then still offered, with a schema that asks
  // only for an object, while validate_tool_arguments refuses its calls.
  ReadSchema schema = schema_of(tools, spec);
  return {std::string(spec.name),
          fmt::format("{} Voraussetzung: {} Erfolg bedeutet: {}", spec.description,
                      spec.precondition, spec.result),
          schema ? std::move(*schema) : Json{{"type", "object"}}};
}

std::vector<ToolDefinition> offered_tools(const ToolRegistry& tools, const ToolExecutor& executor,
                                          const std::optional<std::vector<std::string>>& groups) {
  std::vector<ToolDefinition> offered;
  for (const ToolSpec& spec : tools.catalogue()) {
    const bool in_groups =
        !groups || std::ranges::find(*groups, tools.group_of(spec)) != groups->end();
    if (in_groups && executor.handles(spec.name)) {
      offered.push_back(make_tool_definition(tools, spec));
    }
  }
  return offered;
}

std::vector<ArgumentError> validate_tool_arguments(const ToolRegistry& tools, std::string_view name,
                                                   const Json& arguments) {
  const ToolSpec* spec = tools.find_tool(name);
  if (spec == nullptr) {
    return {{"", fmt::format("„{}“ ist kein registriertes Werkzeug.", name)}};
  }
  const ReadSchema schema = schema_of(tools, *spec);
  if (!schema) {
    return {{"", fmt::format("Das Schema von {} ist unlesbar: {}", name, schema.error())}};
  }
  return validate_against_schema(arguments, *schema);
}

GatewayVerdict check_tool_call(const ToolRegistry& tools, RunState& state, std::string_view call_id,
                               std::string_view tool, const Json& arguments,
                               const ConfirmationSet& answers) {
  if (auto reason = check_run_limits(state)) {
    return verdict::Stop{std::move(*reason)};
  }
  // With max_steps 5, a call at steps_used 4 can pass and raises the count to 5; the next one
  // stops here.
  if (state.steps_used >= state.limits.max_steps) {
    return verdict::Stop{{.kind = StopReason::Kind::step_limit,
                          .used = state.steps_used,
                          .limit = state.limits.max_steps}};
  }
  const ToolSpec* spec = tools.find_tool(tool);
  if (spec == nullptr) {
    return verdict::UnknownTool{std::string(tool)};
  }
  // Comes before the confirmation rule, so the customer is not asked to approve a call whose
  // arguments would be refused anyway.
  if (auto errors = validate_tool_arguments(tools, tool, arguments); !errors.empty()) {
    return verdict::InvalidArguments{std::move(errors)};
  }
  const ConfirmationVerdict rule =
      check_call_confirmation(tools, call_id, tool, arguments, answers);
  switch (rule.kind) {
    case ConfirmationVerdict::Kind::needs_confirmation:
      return verdict::NeedsConfirmation{std::string(tool), rule.tier};
    case ConfirmationVerdict::Kind::arguments_changed:
      return verdict::ConfirmedOtherArguments{std::string(tool)};
    case ConfirmationVerdict::Kind::allowed:
      break;
  }
  // Reached only by a cleared call; each refusal has returned above and leaves the count as it
  // was.
  ++state.steps_used;
  return verdict::Run{{derive_operation_id(state.run_id, tool, arguments), std::string(call_id),
                       arguments, spec, rule.confirmed}};
}

ToolOutcome refusal_outcome(const GatewayVerdict& verdict) {
  return std::visit(RefusalText{}, verdict);
}

}  // namespace mirevast::agent
