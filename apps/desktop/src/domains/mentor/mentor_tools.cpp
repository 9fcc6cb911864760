/*
 * Lets the agent read the mentor's advice: the arm settles the day, asks the mentor for all goals,
 * counts those with a next step and answers a German summary line together with the full entries
 * as JSON. The registration at the end puts this arm and its catalogue entry into the registry
 * under "goals".
 */
#include "domains/mentor/mentor_tools.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "base/calendar_date.hpp"
#include "base/json_list.hpp"
#include "domains/mentor/mentor_advice.hpp"
#include "domains/mentor/mentor_error_commands.hpp"

namespace mirevast::mentor {

using namespace tools;

namespace {

// The run of 34 blanks is part of the stored text.
constexpr std::string_view kAdviceText =
    "{} Ziel(e) ausgewertet: {} mit einem nächsten Schritt,                                  {} "
    "ohne — dort fehlt die Grundlage.";

// The day as the agent passed it, unchecked: the mentor refuses what is no date.
std::string advice_day(const Json& arguments) {
  // A missing or non-string "today" falls back to the local date; a string is passed on even when
  // empty.
  const auto found = arguments.find("today");
  if (found != arguments.end() && found->is_string()) {
    return found->get<std::string>();
  }
  return base::local_today();
}

}  // namespace

ArmResult mentor_advice_arm(const ArmInput& input) {
  auto advice = mentor::mentor_advice(input.state, advice_day(input.call.arguments));
  if (!advice) {
    return failed_outcome(mentor::to_failure(advice.error()).message);
  }
  // The goals without a step are the difference to the total: 5 goals with 2 recommendations give
  // 5, 2 and 3. No goals at all give three zeros and still a successful outcome.
  const auto with_step = static_cast<std::int64_t>(
      std::count_if(advice->begin(), advice->end(),
                    [](const mentor::GoalAdvice& entry) { return entry.recommendation; }));
  const auto goals = static_cast<std::int64_t>(advice->size());
  // fmt::runtime leaves the format string unchecked at compile time, so the placeholders in
  // kAdviceText must keep matching these three arguments in number and order.
  return ok_outcome(fmt::format(fmt::runtime(kAdviceText), goals, with_step, goals - with_step),
                    Json{{"goals", goals},
                         {"with_recommendation", with_step},
                         {"without_recommendation", goals - with_step},
                         {"advice", json_list(*advice, mentor::goal_advice_json)}});
}

namespace {

// The schema bounds only the length of "today", not whether it is a date.
constexpr ToolSpec kMentorAdviceTool = catalogue_entry(
    {"mentor_advice", RiskTier::read}, {"mentor_advice", "", "mentor_tasks_for_goal mentor_focus"},
    {"Beobachtungen zu jedem Ziel und höchstens ein begründeter nächster Schritt.",
     "Mindestens ein Ziel mit Zielwert und erfasstem Ist-Wert.",
     "Beobachtungen mit Belegen, und getrennt davon höchstens eine Empfehlung."},
    R"json({"type":"object","properties":{"today":{"type":"string","minLength":10}},"required":["today"],"additionalProperties":false})json");

constexpr Tool kMentorTools[] = {
    {kMentorAdviceTool, {.arm = mentor_advice_arm}},
};

}  // namespace

void register_mentor_tools(ToolRegistry& registry) {
  registry.add("goals", Place::device, kMentorTools);
}

}  // namespace mirevast::mentor
