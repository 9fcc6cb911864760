/*
 * Carries out one accepted tool call and turns whatever happens into a ToolOutcome. The call's
 * operation is looked up by tool name, its arguments are checked, the access it needs is fetched,
 * and its arm function is run. Errors become outcomes for the agent to read rather than being
 * thrown or returned separately. After a write that may have changed data, an event names the
 * affected domains so that listeners can reload.
 */
#include "assistant/agent/calls/agent_executor.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "assistant/agent/tool_frame.hpp"
#include "base/unicode_space.hpp"
#include "base/value_forms.hpp"
#include "runtime/app_state.hpp"
#include "runtime/events.hpp"
#include "tools/argument_readers.hpp"

namespace mirevast::agent {

namespace {

// What a failed hosted call says when its request may have reached the backend.
constexpr std::string_view kUnreachableMarker = "Cloud nicht erreichbar";

bool argument_blank(const Json& arguments, std::string_view name) {
  return base::is_blank(argument_text(arguments, name));
}

// Presence is what counts, not the value: a 0 that reads as an integer is given.
bool given(const Json& arguments, std::string_view name) {
  return optional_argument_integer(arguments, name) || optional_argument_text(arguments, name);
}

// True means the call must be sent back with a question. A check needs at least one name, because
// the first is read before the kind is looked at; none_given and any_blank go through all names,
// the other kinds use the first alone.
bool check_fails(const ArgumentCheck& check, const Json& arguments) {
  using Kind = ArgumentCheck::Kind;
  const std::string_view first = check.names.front();
  switch (check.kind) {
    case Kind::id_empty:
      return argument_id_text(arguments, first).empty();
    case Kind::below_one:
      return argument_integer(arguments, first) < 1;
    case Kind::text_empty:
      return argument_text(arguments, first).empty();
    case Kind::text_blank:
      return argument_blank(arguments, first);
    case Kind::given_below_one: {
      const auto amount = optional_argument_integer(arguments, first);
      // An absent amount passes, as the argument is optional: nothing given passes, 0 fails, 1
      // passes.
      return amount && *amount < 1;
    }
    case Kind::none_given:
      // Fails when all names are missing, so one given name is enough; any_blank below is the
      // stricter one, where a single blank name fails the check.
      return std::none_of(check.names.begin(), check.names.end(),
                          [&](std::string_view name) { return given(arguments, name); });
    case Kind::not_a_number:
      return !argument_number(arguments, first);
    case Kind::not_whole_number:
      return !base::read_int64_text(argument_id_text(arguments, first));
    case Kind::any_blank:
      return std::any_of(check.names.begin(), check.names.end(),
                         [&](std::string_view name) { return argument_blank(arguments, name); });
  }
  return false;
}

std::string question_of(const ArgumentCheck& check, const Json& arguments) {
  // For this kind the question is a format string that receives the text the argument held. Other
  // questions are returned as they stand, so a placeholder in them would be shown literally.
  if (check.kind == ArgumentCheck::Kind::not_whole_number) {
    return fmt::format(fmt::runtime(check.question),
                       argument_id_text(arguments, check.names.front()));
  }
  return std::string(check.question);
}

ToolOutcome not_wired(std::string_view name) {
  return failed_outcome(fmt::format(
      "„{}“ ist als Fähigkeit beschrieben, aber in diesem Build nicht angebunden.", name));
}

// A failed hosted write may still have landed: its outcome names the operation id it was sent
// under instead of calling it failed.
ToolOutcome failure_outcome(const Operation& operation, const AcceptedCall& call, ToolError error) {
  const bool hosted_write = operation.place == Place::hosted && call.tool->writes;
  // The decision rests on the message text, so the marker must match the wording of the hosted
  // call's error. A hosted write whose message contains it goes out with its operation id; a
  // hosted read with the same message is a plain failure, as repeating it changes nothing.
  if (hosted_write && error.message.find(kUnreachableMarker) != std::string::npos) {
    return with_operation_id(std::move(error.message), call.operation_id);
  }
  return failed_outcome(std::move(error.message));
}

}  // namespace

std::optional<ToolOutcome> first_missing_argument(std::span<const ArgumentCheck> checks,
                                                  const Json& arguments) {
  // Order matters: the first failing check supplies the question and later ones are not evaluated.
  // The outcome lists all names of that check, so with any_blank over two names it lists both even
  // if one was filled in.
  for (const ArgumentCheck& check : checks) {
    if (check_fails(check, arguments)) {
      return missing_fields_outcome(question_of(check, arguments),
                                    {check.names.begin(), check.names.end()});
    }
  }
  return std::nullopt;
}

bool AgentExecutor::handles(std::string_view name) const {
  return find_operation(operations_, name) != nullptr;
}

ToolOutcome AgentExecutor::execute(const AcceptedCall& call) const {
  const Operation* operation = find_operation(operations_, call.tool->name);
  // Returns before announce_changes, since nothing has been run. An operation without an arm is
  // treated like one that is not there.
  if (operation == nullptr || operation->arm == nullptr) {
    return not_wired(call.tool->name);
  }
  ToolOutcome outcome = execute_operation(*operation, call);
  announce_changes(call, outcome);
  return outcome;
}

ToolOutcome AgentExecutor::execute_operation(const Operation& operation,
                                             const AcceptedCall& call) const {
  // Comes before any access is fetched, so an incomplete call gets its question even when nobody
  // is signed in.
  if (auto question = first_missing_argument(operation.checks, call.arguments)) {
    return std::move(*question);
  }
  // The input points at the two optionals below, which live until this function returns; an arm
  // must not keep those pointers beyond its call.
  ArmInput input{state_, call};
  std::optional<CloudAccess> cloud;
  std::optional<std::string> scope;
  if (operation.needs == Needs::cloud_access) {
    auto access = cloud_access(state_);
    if (!access) {
      // A plain failure is right even for a hosted write, because the arm has not run and no
      // request can have gone out.
      return failed_outcome(tool_error(access.error()).message);
    }
    cloud = std::move(*access);
    input.cloud = &*cloud;
  } else if (operation.needs == Needs::account_scope) {
    auto found = tools_.account_scope(state_);
    if (!found) {
      return failed_outcome(std::move(found).error().message);
    }
    scope = std::move(*found);
    input.scope = &*scope;
  }
  auto outcome = operation.arm(input);
  if (!outcome) {
    return failure_outcome(operation, call, std::move(outcome).error());
  }
  return std::move(*outcome);
}

// After every outcome but a refusal or a failure of a write: an unknown or partial write may
// have changed data as well, and a reload that finds nothing new costs little.
void AgentExecutor::announce_changes(const AcceptedCall& call, const ToolOutcome& outcome) const {
  const bool may_have_changed = outcome.status == OutcomeStatus::ok ||
                                outcome.status == OutcomeStatus::unknown ||
                                outcome.status == OutcomeStatus::partial;
  // Without an event receiver the outcome still reaches the caller; just the notice is skipped.
  if (!call.tool->writes || !may_have_changed || call.tool->domains.empty() ||
      state_.events == nullptr) {
    return;
  }
  // One event carries all domains of the tool, so a write that touches two areas is announced
  // once.
  Json domains = Json::array();
  for (std::string_view domain : call.tool->domains) {
    domains.push_back(domain);
  }
  state_.events->emit(runtime::kDomainChangedEvent, Json{{"domains", std::move(domains)}});
}

}  // namespace mirevast::agent
