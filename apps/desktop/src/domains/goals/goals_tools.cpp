/*
 * Carries out the agent's four goal tools on the device's store. Each arm reads its arguments,
 * converts amounts from the owner's units to hundredths, calls the goal operations and answers
 * with a German sentence and JSON built from the returned goal. The checks in the tables at the
 * end belong to the arms: two arms dereference a number without testing it and rely on the check
 * having run before. An update reads the stored goal first, lays the change over it and writes the
 * whole definition back, then compares the progress before and after.
 */
#include "domains/goals/goals_tools.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "base/calendar_date.hpp"
#include "base/value_forms.hpp"
#include "domains/goals/goal_operations.hpp"
#include "domains/goals/goal_rules.hpp"
#include "domains/goals/goals_error_commands.hpp"
#include "tools/argument_readers.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::goals {

using namespace tools;

namespace {

using goals::BusinessGoalRecord;
using GoalRefusal = goals::GoalsError::Kind;

constexpr std::string_view kGoalNoun = "Ziel(e)";
constexpr std::string_view kGoalCurrency = "EUR";
constexpr std::string_view kCustomGoal = "custom";
// The goal types the settings offer; any other measured quantity makes a custom goal.
constexpr std::array<std::string_view, 4> kGoalTypes = {"monthly_revenue", "monthly_payouts",
                                                        "monthly_cashflow", "monthly_invoiced"};
// Reported after the update has been written, when the progress in the returned row differs from
// the one read before.
constexpr std::string_view kProgressChanged =
    "Beim Ändern der Vorgabe hat sich der eingetragene Fortschritt verändert — das wird nicht "
    "als erledigt gemeldet.";

// Takes the message from to_failure() and not from user_text(), which is empty for account, cloud
// and database errors.
std::string goal_text(const goals::GoalsError& error) {
  return goals::to_failure(error).message;
}

std::string goal_text(GoalRefusal kind) {
  return goal_text(goals::goals_error(kind));
}

// round(value × 100), or none when that is no exact whole number.
std::optional<std::int64_t> hundredths(double value) {
  // Rounds instead of cutting off, because a product such as 0.29 × 100 can land just below the
  // whole number. 12.5 becomes 1250, 0.004 becomes 0.
  const double scaled = std::round(value * 100.0);
  // Written as a negated "at most" so that NaN, for which every such comparison is false, is
  // refused along with infinity and values too large in either direction. It has to come before
  // the cast, since converting a double outside the range of int64 is undefined.
  if (!(std::abs(scaled) <= goals::kMostGoalHundredths)) {
    return std::nullopt;
  }
  return static_cast<std::int64_t>(scaled);
}

// The way back from hundredths(): 1250 gives 12.5. For display and answers only; sums and
// comparisons stay in whole hundredths.
double owner_units(std::int64_t hundredths) {
  return static_cast<double>(hundredths) / 100.0;
}

// The shortest text that reads back as the same number: 5000, 12.5.
std::string number_text(double value) {
  return fmt::format("{}", value);
}

// The title is optional in the store, so an untitled goal is called by its type, such as
// "monthly_revenue".
std::string title_of(const BusinessGoalRecord& goal) {
  return goal.title.value_or(goal.goal_type);
}

// A goal never measured has no standing yet.
Json current_value_json(const BusinessGoalRecord& goal) {
  if (!goal.progress_recorded_at) {
    return nullptr;
  }
  return owner_units(goal.current_value_cents);
}

// The two columns that together say what a goal measures. They are set as a pair, so that a goal
// of a known type does not keep the metric of an earlier custom one.
struct Measure {
  std::string goal_type;
  std::optional<std::string> target_metric;  // none for a money goal
};

// "monthly_revenue" becomes the goal type and leaves no metric; "new customers" becomes type
// "custom" with that text as its metric. No metric at all gives "custom" without one. The
// comparison is exact, so "Monthly_Revenue" counts as custom.
Measure measure_of(std::optional<std::string> metric) {
  if (metric && std::ranges::find(kGoalTypes, *metric) != kGoalTypes.end()) {
    return {std::move(*metric), std::nullopt};
  }
  return {std::string(kCustomGoal), std::move(metric)};
}

// The last day of the month of `today`: 2024-02-10 gives 2024-02-29, as chrono's `last` knows leap
// years. A text that is no date comes back unchanged, which makes the period end on the day it
// starts.
std::string month_end(const std::string& today) {
  const auto date = base::parse_calendar_date(today);
  if (!date) {
    return today;
  }
  return base::calendar_date_text(
      std::chrono::year_month_day{date->year() / date->month() / std::chrono::last});
}

// The id as the store knows it; anything but a whole number names no goal here.
std::expected<std::int64_t, std::string> goal_id(const Json& arguments) {
  // Ids travel as text, so "abc" is answered just like a number that no goal has: the goal does
  // not exist here.
  const auto id = base::read_int64_text(argument_id_text(arguments, "id"));
  if (!id) {
    return std::unexpected(goal_text(GoalRefusal::unknown_goal));
  }
  return *id;
}

// Searches the account's full list, not the shortened one the list tool shows, so a goal beyond
// that limit can still be changed. A failed listing keeps its own text and is not mistaken for an
// unknown goal.
std::expected<BusinessGoalRecord, std::string> stored_goal(runtime::AppState& state,
                                                           std::int64_t id) {
  auto goals = goals::list_business_goals(state);
  if (!goals) {
    return std::unexpected(goal_text(goals.error()));
  }
  const auto found = std::ranges::find(*goals, id, &BusinessGoalRecord::id);
  if (found == goals->end()) {
    return std::unexpected(goal_text(GoalRefusal::unknown_goal));
  }
  // Moves the goal out of the local list, which ends with this function; a reference into it would
  // dangle.
  return std::move(*found);
}

Json listed_goal(const BusinessGoalRecord& goal) {
  // The amount stays in hundredths here, under a name that says so: 5000 in the owner's units is
  // listed as 500000. The other arms answer in the owner's units.
  return Json{{"id", std::to_string(goal.id)},
              {"type", goal.goal_type},
              {"target_value_cents", goal.target_value_cents},
              {"currency", goal.currency},
              {"period_start", goal.period_start},
              {"period_end", goal.period_end}};
}

// What a change asks for; none of it given is no change.
struct GoalChange {
  std::optional<std::string> title;
  std::optional<std::string> target_metric;
  // Still in the owner's units; changed_definition() converts it.
  std::optional<double> target_value;
  std::optional<std::string> deadline;
};

// An absent argument stays empty and later means "leave as it is". The end of the period is
// accepted under two names, and `deadline` wins when both are given.
GoalChange read_change(const Json& arguments) {
  GoalChange change{optional_argument_text(arguments, "title"),
                    optional_argument_text(arguments, "target_metric"),
                    argument_number(arguments, "target_value"),
                    optional_argument_text(arguments, "deadline")};
  if (!change.deadline) {
    change.deadline = optional_argument_text(arguments, "period_end");
  }
  return change;
}

std::expected<goals::GoalDefinition, std::string> changed_definition(
    const BusinessGoalRecord& stored, GoalChange change) {
  // Starts from the full stored definition because the update replaces every definition column; a
  // field left out here would lose its value. The initialisers follow the member order of
  // GoalDefinition.
  goals::GoalDefinition goal{
      stored.title,    stored.goal_type,    stored.target_metric, stored.target_value_cents,
      stored.currency, stored.period_start, stored.period_end};
  if (change.title) {
    goal.title = std::move(change.title);
  }
  if (change.target_metric) {
    // A new metric changes the type as well: a "monthly_revenue" goal given "new customers" turns
    // into a custom goal, and the other way round the old metric is dropped.
    Measure measure = measure_of(std::move(change.target_metric));
    goal.goal_type = std::move(measure.goal_type);
    goal.target_metric = std::move(measure.target_metric);
  }
  if (change.target_value) {
    const auto cents = hundredths(*change.target_value);
    if (!cents) {
      return std::unexpected(goal_text(GoalRefusal::value_too_large));
    }
    goal.target_value_cents = *cents;
  }
  if (change.deadline) {
    // Only the end moves; the start of the period stays the stored one.
    goal.period_end = std::move(*change.deadline);
  }
  return goal;
}

}  // namespace

ArmResult goal_list_arm(const ArmInput& input) {
  auto goals = goals::list_business_goals(input.state);
  if (!goals) {
    return failed_outcome(goal_text(goals.error()));
  }
  std::vector<Json> items;
  for (const BusinessGoalRecord& goal : *goals) {
    // Stops the items but not the count: list_outcome() below gets the size of the whole list, so
    // 70 goals with a limit of 50 give 50 items and a total of 70. The list comes latest period
    // first, so the oldest ones drop out.
    if (items.size() == kMostListedItems) {
      break;
    }
    items.push_back(listed_goal(goal));
  }
  return list_outcome(kGoalNoun, kStoreLocal, true, static_cast<std::int64_t>(goals->size()),
                      std::move(items));
}

ArmResult goal_create_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  // Dereferenced without a test: the not_a_number check in kGoalCreateChecks must have run, or an
  // absent number is undefined behaviour.
  const auto cents = hundredths(*argument_number(arguments, "target_value"));
  if (!cents) {
    return failed_outcome(goal_text(GoalRefusal::value_too_large));
  }
  Measure measure = measure_of(optional_argument_text(arguments, "target_metric"));
  // Read once, so that the start and the default end belong to the same day even if midnight
  // passes during the call.
  const std::string today = base::local_today();
  // The members are filled by position. Without a deadline the period runs to the end of the
  // current month; the currency is fixed, as the tool takes none.
  const goals::GoalDefinition goal{
      argument_text(arguments, "title"),
      std::move(measure.goal_type),
      std::move(measure.target_metric),
      *cents,
      std::string(kGoalCurrency),
      today,
      optional_argument_text(arguments, "deadline").value_or(month_end(today))};
  auto created = goals::create_business_goal(input.state, goal);
  if (!created) {
    return std::unexpected(goal_text(created.error()));
  }
  // Answers from the created goal and not from the arguments, so the agent sees the amount after
  // rounding and the deadline that was filled in. A metric taken as the goal type shows up as null
  // in target_metric.
  return ok_outcome(fmt::format("Ziel „{}“ angelegt.", title_of(*created)),
                    Json{{"goal_id", std::to_string(created->id)},
                         {"title", or_null(created->title)},
                         {"target_metric", or_null(created->target_metric)},
                         {"target_value", owner_units(created->target_value_cents)},
                         {"deadline", created->period_end},
                         {"store", kStoreLocal}});
}

ArmResult goal_update_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const auto id = goal_id(arguments);
  if (!id) {
    return failed_outcome(id.error());
  }
  GoalChange change = read_change(arguments);
  // Tested on the raw number, before anything is read or written, which is what the refusal's text
  // promises. NaN passes this comparison and is caught by hundredths() later.
  if (change.target_value && *change.target_value <= 0) {
    return failed_outcome(goal_text(GoalRefusal::cloud_target_not_positive));
  }
  // An empty change is a question back to the user, naming the fields that could be given, and not
  // a failed write.
  if (!change.title && !change.target_metric && !change.target_value && !change.deadline) {
    return missing_fields_outcome(goal_text(GoalRefusal::nothing_to_change),
                                  {"target_value", "title", "deadline"});
  }
  // Read for two reasons: its definition fills the fields the change leaves out, and its progress
  // is what the result is compared with after the write. It must therefore be read before the
  // update.
  const auto stored = stored_goal(input.state, *id);
  if (!stored) {
    return std::unexpected(stored.error());
  }
  auto goal = changed_definition(*stored, std::move(change));
  if (!goal) {
    return failed_outcome(goal.error());
  }
  auto updated = goals::update_business_goal(input.state, *id, *goal);
  if (!updated) {
    return std::unexpected(goal_text(updated.error()));
  }
  // Another writer may have recorded progress in between; the new target stays stored.
  if (updated->current_value_cents != stored->current_value_cents ||
      updated->progress_recorded_at != stored->progress_recorded_at) {
    return failed_outcome(std::string(kProgressChanged));
  }
  // Taken from the row after the write, so the sentence and the JSON name the target that is
  // stored.
  const double target = owner_units(updated->target_value_cents);
  return ok_outcome(
      fmt::format("Ziel „{}“ geändert. Vorgabe jetzt {}.", title_of(*updated), number_text(target)),
      Json{{"goal_id", std::to_string(updated->id)},
           {"title", or_null(updated->title)},
           {"target_value", target},
           {"target_metric", or_null(updated->target_metric)},
           {"current_value", current_value_json(*updated)},
           {"deadline", updated->period_end},
           {"store", kStoreLocal}});
}

// Sets the standing and does not add to it: 300 after 200 leaves 300, not 500. Needs no read
// beforehand, because the definition is not touched.
ArmResult goal_update_progress_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  const auto id = goal_id(arguments);
  if (!id) {
    return failed_outcome(id.error());
  }
  // Rests on the not_a_number check in kGoalUpdateProgressChecks, as in goal_create_arm().
  const double value = *argument_number(arguments, "current_value");
  const auto cents = hundredths(value);
  if (!cents) {
    return failed_outcome(goal_text(GoalRefusal::value_too_large));
  }
  auto recorded = goals::record_business_goal_progress(input.state, *id, *cents);
  if (!recorded) {
    return std::unexpected(goal_text(recorded.error()));
  }
  const double target = owner_units(recorded->target_value_cents);
  return ok_outcome(fmt::format("„{}“ steht jetzt bei {} von {}.", title_of(*recorded),
                                number_text(value), number_text(target)),
                    Json{{"goal_id", std::to_string(recorded->id)},
                         {"title", or_null(recorded->title)},
                         {"current_value", owner_units(recorded->current_value_cents)},
                         {"target_value", target},
                         {"store", kStoreLocal}});
}

namespace {

using Ask = ArgumentCheck::Kind;

// Each row pairs a condition on one argument with the question to ask when it holds. The schema
// requires only the title, so a missing target value is caught by the second row, and
// goal_create_arm() depends on it.
constexpr ArgumentCheck kGoalCreateChecks[] = {
    {Ask::text_blank, "title", "Wie soll das Ziel heißen?"},
    {Ask::not_a_number, "target_value", "Welchen Zielwert soll das Ziel haben?"},
};
constexpr ArgumentCheck kGoalUpdateProgressChecks[] = {
    {Ask::id_empty, "id", "Auf welches Ziel? Ich brauche seine ID aus der Zielliste."},
    {Ask::not_a_number, "current_value", "Welcher Stand ist jetzt erreicht?"},
};
// Only the id is demanded here; that at least one field changes is a condition across several
// arguments, which the arm tests itself.
constexpr ArgumentCheck kGoalUpdateChecks[] = {
    {Ask::id_empty, "id", "Welches Ziel? Ich brauche seine ID aus der Zielliste."},
};

constexpr ToolSpec kGoalListTool = catalogue_entry(
    {"goal_list", RiskTier::read}, {"list_business_goals", "list_cloud_business_goals"},
    {"Listet Geschäftsziele und ihren Fortschritt.", "Keine.", "Ziele mit Zielwert und Stand."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");
constexpr ToolSpec kGoalCreateTool = catalogue_entry(
    {"goal_create", RiskTier::medium, "goals growth"},
    {"create_business_goal", "create_cloud_business_goal"},
    {"Legt ein Geschäftsziel an.", "Ein Titel.", "Das Ziel erscheint in der Liste."},
    R"json({"type":"object","properties":{"title":{"type":"string","minLength":1},"description":{"type":"string"},"target_metric":{"type":"string"},"target_value":{"type":"number"},"deadline":{"type":"string","description":"YYYY-MM-DD."}},"required":["title"],"additionalProperties":false})json");
constexpr ToolSpec kGoalUpdateProgressTool = catalogue_entry(
    {"goal_update_progress", RiskTier::medium, "goals growth"},
    {"record_business_goal_progress", "update_cloud_business_goal_progress"},
    {"Trägt Fortschritt auf ein Ziel ein.", "Das Ziel existiert.",
     "Der neue Stand ist beim erneuten Lesen da."},
    R"json({"type":"object","properties":{"id":{"type":"string","minLength":1},"current_value":{"type":"number"}},"required":["id","current_value"],"additionalProperties":false})json");
// This schema calls the end of the period `period_end`, the name read_change() falls back to when
// there is no `deadline`.
constexpr ToolSpec kGoalUpdateTool = catalogue_entry(
    {"goal_update", RiskTier::medium, "goals growth"},
    {"update_business_goal", "update_cloud_business_goal", "list_business_goals"},
    {"Ändert die Vorgabe eines Ziels — Titel, Zielwert, Zeitraum.",
     "Das Ziel existiert, und mindestens ein Feld soll sich ändern.",
     "Beim erneuten Lesen steht die neue Vorgabe da — und der eingetragene   "
     "                     Fortschritt ist unverändert."},
    R"json({"type":"object","properties":{"id":{"type":"string","minLength":1},"title":{"type":"string"},"target_value":{"type":"number"},"target_metric":{"type":"string"},"currency":{"type":"string"},"period_start":{"type":"string"},"period_end":{"type":"string"},"goal_type":{"type":"string"}},"required":["id"],"additionalProperties":false})json");

// Joins each catalogue entry with its checks and its arm. Listing takes no arguments and so has no
// checks; removing those of creating or recording progress would leave their dereferences
// unguarded.
constexpr Tool kGoalsTools[] = {
    {kGoalListTool, {.arm = goal_list_arm}},
    {kGoalCreateTool, {.checks = kGoalCreateChecks, .arm = goal_create_arm}},
    {kGoalUpdateProgressTool,
     {.checks = kGoalUpdateProgressChecks, .arm = goal_update_progress_arm}},
    {kGoalUpdateTool, {.checks = kGoalUpdateChecks, .arm = goal_update_arm}},
};

}  // namespace

void register_goals_tools(ToolRegistry& registry) {
  registry.add("goals", Place::device, kGoalsTools);
}

}  // namespace mirevast::goals
