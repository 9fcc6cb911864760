/*
 * Exposes the mentor's advice, goal tasks and focus entries as named commands. Each handler reads
 * its arguments, then asks for the application state, calls one domain function and serializes the
 * result to JSON. A failing step ends the handler with that failure, so arguments are refused
 * before the state is touched and nothing is decided on a half-read call. register_mentor_commands
 * ties the names to the handlers.
 */
#include "domains/mentor/mentor_commands.hpp"

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/mentor/focus_decisions.hpp"
#include "domains/mentor/mentor_advice.hpp"
#include "domains/mentor/mentor_error_commands.hpp"
#include "domains/mentor/mentor_focus.hpp"
#include "domains/mentor/mentor_tasks.hpp"

namespace mirevast::mentor {

namespace {

constexpr auto kOwner = commands::Subsystem::mentor;

// An array of texts, required.
commands::Arg<std::vector<std::string>> required_text_list(const commands::Call& call,
                                                           std::string_view key) {
  MIREVAST_TRY(const Json value, commands::required_value(call, key));
  // Both refusals name the argument's key, so the caller learns which list was wrong.
  const auto refuse = [&](commands::ArgFault fault) {
    return std::unexpected(commands::Failure::text(commands::argument_refusal(key, fault)));
  };
  if (!value.is_array()) {
    return refuse(commands::ArgFault::not_list);
  }
  std::vector<std::string> texts;
  texts.reserve(value.size());
  // One element that is not a string refuses the whole list, rather than being skipped or
  // converted. An empty array passes and gives an empty vector.
  for (const Json& element : value) {
    if (!element.is_string()) {
      return refuse(commands::ArgFault::malformed);
    }
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

// Shared by accept, decline and reopen, so the three take the same arguments. They are read in
// this order, and the first bad one decides the error: with goalId and step both missing, goalId
// is reported.
commands::Arg<TaskRequest> task_request(const commands::Call& call) {
  TaskRequest request;
  MIREVAST_TRY(request.goal_id, commands::required_int(call, "goalId"));
  MIREVAST_TRY(request.rule_id, commands::required_text(call, "ruleId"));
  MIREVAST_TRY(request.step, commands::required_text(call, "step"));
  MIREVAST_TRY(request.because, required_text_list(call, "because"));
  return request;
}

commands::Outcome mentor_advice_command(commands::Call& call) {
  MIREVAST_TRY(const std::string today, commands::required_text(call, "today"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The day is still plain text here; mentor_advice parses it and refuses a bad one.
  MIREVAST_TRY(const auto advice, mentor_advice(*state, today));
  return json_list(advice, goal_advice_json);
}

// A handler receives only the call, so the two thin wrappers below supply the accept flag and
// share everything else.
commands::Outcome decide_task_command(commands::Call& call, bool accept) {
  MIREVAST_TRY(const TaskRequest request, task_request(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const MentorTask task, decide_mentor_task(*state, request, accept));
  return serialize_mentor_task(task);
}

commands::Outcome mentor_accept_task_command(commands::Call& call) {
  return decide_task_command(call, true);
}

commands::Outcome mentor_decline_task_command(commands::Call& call) {
  return decide_task_command(call, false);
}

// Takes the full task request, not a row id as completing does, so the caller must send the goal,
// rule, step and reasons again.
commands::Outcome mentor_reopen_task_command(commands::Call& call) {
  MIREVAST_TRY(const TaskRequest request, task_request(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const MentorTask task, reopen_mentor_task(*state, request));
  return serialize_mentor_task(task);
}

commands::Outcome mentor_complete_task_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  // The note may be left out; the id may not.
  MIREVAST_TRY(const auto note, commands::optional_text(call, "outcomeNote"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const MentorTask task, complete_mentor_task(*state, id, note));
  return serialize_mentor_task(task);
}

commands::Outcome mentor_tasks_for_goal_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t goal_id, commands::required_int(call, "goalId"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto tasks, mentor_tasks_for_goal(*state, goal_id));
  return json_list(tasks, serialize_mentor_task);
}

commands::Outcome mentor_focus_command(commands::Call& call) {
  MIREVAST_TRY(const std::string today, commands::required_text(call, "today"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const MentorFocusReply reply, mentor_focus(*state, today));
  return focus_reply_json(reply);
}

// The call carries just the invoice and the day, with no rule, step or amount. Whatever else the
// stored decision holds has to be worked out behind decide_focus_entry, unlike goal tasks, where
// the caller sends the step and its reasons.
commands::Outcome decide_focus_command(commands::Call& call, bool accept) {
  MIREVAST_TRY(const std::string invoice_id, commands::required_text(call, "invoiceId"));
  MIREVAST_TRY(const std::string today, commands::required_text(call, "today"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const MentorFocusTask task, decide_focus_entry(*state, invoice_id, today, accept));
  return serialize_focus_task(task);
}

commands::Outcome mentor_focus_accept_command(commands::Call& call) {
  return decide_focus_command(call, true);
}

commands::Outcome mentor_focus_decline_command(commands::Call& call) {
  return decide_focus_command(call, false);
}

// The id is that of a focus task, not of a goal task: the two complete commands take the same
// arguments but call different functions and return different records.
commands::Outcome mentor_focus_complete_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const auto note, commands::optional_text(call, "outcomeNote"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const MentorFocusTask task, complete_focus_entry(*state, id, note));
  return serialize_focus_task(task);
}

}  // namespace

void register_mentor_commands(commands::CommandRegistry& registry) {
  // The names are what callers invoke, so renaming one breaks them. A new handler needs a row here
  // to be reachable.
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"mentor_advice", mentor_advice_command},
      {"mentor_accept_task", mentor_accept_task_command},
      {"mentor_decline_task", mentor_decline_task_command},
      {"mentor_reopen_task", mentor_reopen_task_command},
      {"mentor_complete_task", mentor_complete_task_command},
      {"mentor_tasks_for_goal", mentor_tasks_for_goal_command},
      {"mentor_focus", mentor_focus_command},
      {"mentor_focus_accept", mentor_focus_accept_command},
      {"mentor_focus_decline", mentor_focus_decline_command},
      {"mentor_focus_complete", mentor_focus_complete_command},
  };
  for (const auto& [name, handler] : handlers) {
    // All rows share the same kind, owner and flag; a command that needs other settings cannot
    // simply join the table.
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
}

}  // namespace mirevast::mentor
