/*
 * Connects the front end's named calls to the goal, organisation, audit log and graph operations.
 * A handler reads its arguments, obtains the application state or the signed-in cloud session,
 * runs one operation and turns the result into JSON; the first step that fails ends the call with
 * its error. Arguments come first, so a malformed call is refused before state or session is asked
 * for. Hosted writes are also checked before the session is requested, and their errors pass
 * through from_result to become the goals' own failures. Handlers are reachable by name once
 * register_goals_commands has run.
 */
#include "domains/goals/goals_commands.hpp"

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/goals/brain_graph.hpp"
#include "domains/goals/goal_operations.hpp"
#include "domains/goals/goal_rules.hpp"
#include "domains/goals/goals_cloud.hpp"
#include "domains/goals/goals_error_commands.hpp"
#include "domains/goals/organization_records.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::goals {

namespace {

constexpr auto kOwner = commands::Subsystem::goals;

// Shared by creation and update, so both accept the same arguments. The order decides which error
// a call with several bad arguments gets: goalType is reported before periodEnd. Limits such as a
// positive target or the order of the dates are not tested in this helper.
commands::Arg<GoalDefinition> goal_definition(const commands::Call& call) {
  GoalDefinition goal;
  MIREVAST_TRY(goal.goal_type, commands::required_text(call, "goalType"));
  MIREVAST_TRY(goal.target_value_cents, commands::required_int(call, "targetValueCents"));
  MIREVAST_TRY(goal.currency, commands::required_text(call, "currency"));
  MIREVAST_TRY(goal.period_start, commands::required_text(call, "periodStart"));
  MIREVAST_TRY(goal.period_end, commands::required_text(call, "periodEnd"));
  MIREVAST_TRY(goal.title, commands::optional_text(call, "title"));
  MIREVAST_TRY(goal.target_metric, commands::optional_text(call, "targetMetric"));
  return goal;
}

// Differs from the hosted list in how it answers: append_goal_json writes each goal directly into
// the array's text, and no JSON value is built per goal. The result has to match what goal_json
// gives for a single goal, as the front end receives both.
commands::Outcome list_business_goals_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto goals, list_business_goals(*state));
  // Ten thousand goals built as values first cost several times their read.
  return base::prewritten_json(base::json_array_text(goals, 320, append_goal_json));
}

commands::Outcome create_business_goal_command(commands::Call& call) {
  MIREVAST_TRY(const GoalDefinition goal, goal_definition(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const BusinessGoalRecord created, create_business_goal(*state, goal));
  return goal_json(created);
}

// Takes the whole definition, not a set of changes. A title or target metric left out of the call
// arrives as absent, and nothing in GoalDefinition can mark it as one to keep; a caller that wants
// to keep it has to send it again.
commands::Outcome update_business_goal_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const GoalDefinition goal, goal_definition(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const BusinessGoalRecord updated, update_business_goal(*state, id, goal));
  return goal_json(updated);
}

commands::Outcome record_business_goal_progress_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  // A whole number of hundredths: progress of 12.50 in a money goal arrives as 1250, and a count
  // of 3 as 300.
  MIREVAST_TRY(const std::int64_t value, commands::required_int(call, "currentValueCents"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const BusinessGoalRecord recorded, record_business_goal_progress(*state, id, value));
  return goal_json(recorded);
}

// The confirmation is handed on to delete_business_goal, which receives it together with the id;
// the hosted deletion below tests it in the handler instead.
commands::Outcome delete_business_goal_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const bool confirm, commands::required_bool(call, "confirm"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(delete_business_goal(*state, id, confirm));
  return Json(nullptr);
}

commands::Outcome list_cloud_business_goals_command(commands::Call& call) {
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  // Null tells the front end that there is no cloud to list from, while an organisation without
  // goals gives an empty array. The write commands use signed_in_cloud instead and have no such
  // quiet answer.
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto rows,
               list_cloud_goals(cloud->settings, cloud->session.access_token.view()));
  return json_list(rows, cloud_goal_json);
}

// Takes reals in the owner's units, not hundredths: a target of 12.5 is sent as 12.5. The optional
// arguments left out end up as null in the request body.
commands::Outcome create_cloud_business_goal_command(commands::Call& call) {
  NewCloudGoal goal;
  MIREVAST_TRY(goal.title, commands::required_text(call, "title"));
  MIREVAST_TRY(goal.description, commands::optional_text(call, "description"));
  MIREVAST_TRY(goal.target_metric, commands::optional_text(call, "targetMetric"));
  MIREVAST_TRY(goal.target_value, commands::optional_number(call, "targetValue"));
  MIREVAST_TRY(goal.deadline, commands::optional_text(call, "deadline"));
  // Run before the session is requested, so a blank title, an oversized target or a date that does
  // not exist costs no request.
  MIREVAST_TRY(check_new_cloud_goal(goal));
  // The check above proved that something remains after trimming, so the title cannot become empty
  // here. "  Umsatz  " is sent as "Umsatz".
  goal.title = std::string(base::trim_white_space(goal.title));
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(
      const GoalRow created,
      from_result(create_cloud_goal(cloud.settings, cloud.session.access_token.view(), goal)));
  return cloud_goal_json(created);
}

// Each optional argument that is present becomes one replaced field. A call with goalId and a
// targetValue of 5000 leads to a body with target_value alone; a call with nothing but goalId is
// refused as having nothing to change.
commands::Outcome update_cloud_business_goal_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "goalId"));
  GoalChanges changes;
  MIREVAST_TRY(changes.title, commands::optional_text(call, "title"));
  MIREVAST_TRY(changes.description, commands::optional_text(call, "description"));
  MIREVAST_TRY(changes.target_metric, commands::optional_text(call, "targetMetric"));
  MIREVAST_TRY(changes.target_value, commands::optional_number(call, "targetValue"));
  MIREVAST_TRY(changes.deadline, commands::optional_text(call, "deadline"));
  MIREVAST_TRY(check_goal_changes(changes));
  // Trimmed after the check, as on creation, so that a title is stored in the same form whichever
  // command set it.
  if (changes.title) {
    changes.title = std::string(base::trim_white_space(*changes.title));
  }
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const GoalRow updated,
               from_result(update_cloud_goal(cloud.settings, cloud.session.access_token.view(), id,
                                             changes)));
  return cloud_goal_json(updated);
}

// Progress has its own command because GoalChanges cannot carry a current value, which keeps an
// edit of the definition from overwriting it.
commands::Outcome update_cloud_business_goal_progress_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "goalId"));
  MIREVAST_TRY(const double value, commands::required_number(call, "currentValue"));
  // Zero is accepted and so is a value above the target; negative, non-finite and oversized
  // numbers are refused here, the last point before the value is sent.
  MIREVAST_TRY(check_cloud_progress(value));
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  MIREVAST_TRY(const GoalRow updated,
               from_result(update_cloud_goal_progress(
                   cloud.settings, cloud.session.access_token.view(), id, value)));
  return cloud_goal_json(updated);
}

commands::Outcome delete_cloud_business_goal_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "goalId"));
  MIREVAST_TRY(const bool confirm, commands::required_bool(call, "confirm"));
  // Holds the reason for refusing when the deletion was not confirmed, and is empty otherwise.
  // Tested before the session is requested, so an unconfirmed call sends nothing. The reason is
  // moved into the error, as it is not used again.
  if (auto refused = missing_delete_confirmation(confirm)) {
    return std::unexpected(
        to_failure(goals_error(GoalsError::Kind::unconfirmed, std::move(*refused))));
  }
  MIREVAST_TRY(const commands::SignedInCloud cloud, commands::signed_in_cloud(call));
  // Through the goals' own failure, which names a goal that matched nothing.
  MIREVAST_TRY(
      from_result(delete_cloud_goal(cloud.settings, cloud.session.access_token.view(), id)));
  return Json(nullptr);
}

commands::Outcome get_organization_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const account::Organization organization, load_organization(*state));
  return account::organization_json(organization);
}

commands::Outcome rename_organization_command(commands::Call& call) {
  MIREVAST_TRY(const std::string name, commands::required_text(call, "name"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const account::Organization renamed, rename_organization(*state, name));
  return account::organization_json(renamed);
}

// The limit is passed on as the caller gave it, with no bound applied in this handler.
commands::Outcome list_audit_log_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t limit, commands::required_int(call, "limit"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto entries, list_audit_entries(*state, limit));
  return json_list(entries, audit::audit_log_entry_json);
}

commands::Outcome get_brain_graph_command(commands::Call& call) {
  MIREVAST_TRY(const std::string range, commands::required_text(call, "range"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Settled before a connection is taken, so a refused scope does not occupy one from the pool.
  MIREVAST_TRY(const std::string scope, account::require_write_scope(*state));
  // Has to stay in scope until the count is done, because count_local_graph works on the
  // connection this object holds.
  MIREVAST_TRY(auto connection, state->pool->acquire());
  MIREVAST_TRY(const HubGraph graph,
               count_local_graph(connection.get(), scope, parse_brain_graph_range(range)));
  return hub_graph_json(graph);
}

// The hosted counterpart of get_brain_graph: it reads the range the same way and answers through
// the same hub_graph_json, so the front end can treat both graphs alike. It needs neither the
// application state nor a local connection.
commands::Outcome get_cloud_brain_graph_command(commands::Call& call) {
  MIREVAST_TRY(const std::string range, commands::required_text(call, "range"));
  MIREVAST_TRY(const auto cloud, commands::signed_in_cloud_if_enabled(call));
  // As in the hosted goal list, null stands for no cloud to ask and is not an error.
  if (!cloud) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const HubGraph graph,
               count_cloud_graph(cloud->settings, cloud->session.access_token.view(),
                                 parse_brain_graph_range(range)));
  return hub_graph_json(graph);
}

}  // namespace

// The names in this table are what a caller uses, so renaming one breaks its callers, and a new
// handler cannot be called until it has an entry here. The array lives just for this call, but the
// names are string literals and stay valid afterwards.
void register_goals_commands(commands::CommandRegistry& registry) {
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"list_business_goals", list_business_goals_command},
      {"create_business_goal", create_business_goal_command},
      {"update_business_goal", update_business_goal_command},
      {"record_business_goal_progress", record_business_goal_progress_command},
      {"delete_business_goal", delete_business_goal_command},
      {"list_cloud_business_goals", list_cloud_business_goals_command},
      {"create_cloud_business_goal", create_cloud_business_goal_command},
      {"update_cloud_business_goal", update_cloud_business_goal_command},
      {"update_cloud_business_goal_progress", update_cloud_business_goal_progress_command},
      {"delete_cloud_business_goal", delete_cloud_business_goal_command},
      {"get_organization", get_organization_command},
      {"rename_organization", rename_organization_command},
      {"list_audit_log", list_audit_log_command},
      {"get_brain_graph", get_brain_graph_command},
      {"get_cloud_brain_graph", get_cloud_brain_graph_command},
  };
  // Every entry gets the same settings: asynchronous, owned by the goals subsystem. A command that
  // needs others has to be added outside this loop.
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
}

}  // namespace mirevast::goals
