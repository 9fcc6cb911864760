/*
 * Connects the agent to the front end's command table. Registration binds command names to
 * handlers, and each handler fetches the application state, reads its arguments if it takes them,
 * calls the agent and returns the JSON it gets. MIREVAST_TRY leaves a handler at the first
 * failure, so a task runs only after the whole request has been read.
 */
#include "assistant/agent/agent_commands.hpp"

#include "assistant/agent/agent_error_commands.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "base/record_json.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/record_argument.hpp"

namespace mirevast::agent {

namespace {

constexpr auto kOwner = commands::Subsystem::agent;

using commands::Arg;

// An array of texts; absent or null is none.
Arg<std::optional<std::vector<std::string>>> optional_text_list(const commands::Call& call,
                                                                std::string_view key) {
  // An absent key and null give nullopt, while an empty array gives an empty list, so the two
  // cases stay distinct in the request.
  const auto found = call.args.find(key);
  if (found == call.args.end() || found->is_null()) {
    return std::nullopt;
  }
  const auto refuse = [&](commands::ArgFault fault) {
    return std::unexpected(commands::Failure::text(commands::argument_refusal(key, fault)));
  };
  if (!found->is_array()) {
    return refuse(commands::ArgFault::not_list);
  }
  std::vector<std::string> texts;
  // One element of another type refuses the whole argument: ["a", 3] fails as malformed, and the
  // "a" already collected is dropped.
  for (const Json& element : *found) {
    if (!element.is_string()) {
      return refuse(commands::ArgFault::malformed);
    }
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

// One command both starts and continues a task: runId is optional and tells the two apart, while
// prompt is asked for in both cases.
commands::Outcome agent_run_task_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  TaskRequest request;
  MIREVAST_TRY(request.prompt, commands::required_text(call, "prompt"));
  MIREVAST_TRY(request.run_id, commands::optional_text(call, "runId"));
  MIREVAST_TRY(request.confirmations, commands::read_record_list_argument(
                                          call, "confirmations", confirmation_input_form()));
  MIREVAST_TRY(request.modules, optional_text_list(call, "modules"));
  MIREVAST_TRY(Json result, run_agent_task(*state, request));
  return result;
}

commands::Outcome agent_open_runs_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(Json runs, open_agent_runs(*state));
  return runs;
}

commands::Outcome agent_available_tools_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return agent_available_tools(*state);
}

}  // namespace

// The names are the contract with the front end, which calls by these strings; renaming one here
// breaks its callers.
void register_agent_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"agent_run_task", Kind::async, kOwner, false, agent_run_task_command});
  registry.add({"agent_open_runs", Kind::async, kOwner, false, agent_open_runs_command});
  registry.add(
      {"agent_available_tools", Kind::async, kOwner, false, agent_available_tools_command});
}

}  // namespace mirevast::agent
