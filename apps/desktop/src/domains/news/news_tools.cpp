/*
 * Gives the agent a read-only tool that lists coming economic events. A call's optional days are
 * filled in from the local date, passed to upcoming_news_events, and the answer is cut to a
 * bounded list beside the full count. Failures come back as a message for the model rather than as
 * an error.
 */
#include "domains/news/news_tools.hpp"

#include <fmt/format.h>

#include <string>

#include "base/calendar_date.hpp"
#include "base/rfc3339_time.hpp"
#include "domains/news/news_error_commands.hpp"
#include "domains/news/news_service.hpp"
#include "domains/news/upcoming_events.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"

namespace mirevast::news {

using namespace tools;

namespace {

// In days, added to today by week_after.
constexpr long long kDefaultRangeDays = 7;

// The schema has no list of required members, so a call may leave out either day and
// news_events_arm fills it in. Other members are ruled out by additionalProperties.
constexpr ToolSpec kNewsEventsTool = catalogue_entry(
    {"news_events", RiskTier::read},
    {"list_upcoming_news_events", "", "list_news_providers get_news_settings"},
    {"Listet anstehende Nachrichtenereignisse.", "Ein verbundener Nachrichtenanbieter.",
     "Ereignisse mit Zeitpunkt und Quelle, und der Zeitraum, für den sie gelten."},
    R"json({"type":"object","properties":{"from":{"type":"string","description":"YYYY-MM-DD; ohne Angabe heute."},"to":{"type":"string","description":"YYYY-MM-DD; ohne Angabe sieben Tage nach „from“."}},"additionalProperties":false})json");

// A week from today counts from today, also when the call names its own first day.
std::string week_after(const std::string& today) {
  const auto date = base::parse_calendar_date(today);
  const auto later = date ? base::add_days(*date, kDefaultRangeDays) : std::nullopt;
  return later ? base::calendar_date_text(*later) : today;
}

Json listed_event(const EconomicEvent& event) {
  return Json{{"id", event.id},
              {"headline", event.headline},
              {"country", event.country},
              {"occurred_at", base::format_utc(event.occurred_at)}};
}

// The days are passed on as text and checked in upcoming_news_events, so a malformed day ends in
// the failure branch below.
ArmResult news_events_arm(const ArmInput& input) {
  const std::string today = base::local_today();
  const std::string from = optional_argument_text(input.call.arguments, "from").value_or(today);
  const std::string to =
      optional_argument_text(input.call.arguments, "to").value_or(week_after(today));
  // The calendar's address comes from the NewsService in the state, not from the default of the
  // parameter.
  auto events =
      upcoming_news_events(input.state, from, to, input.state.service<NewsService>().calendar_base);
  if (!events) {
    return failed_outcome(to_failure(events.error()).message);
  }
  Json listed = Json::array();
  for (const EconomicEvent& event : *events) {
    // Stops at kMostListedEvents: of 45 events the first 30 in the provider's order are listed,
    // while count and the sentence still say 45.
    if (listed.size() == kMostListedEvents) {
      break;
    }
    listed.push_back(listed_event(event));
  }
  // The range goes back with the events, so that the model can see which days were used when it
  // named none.
  return ok_outcome(
      fmt::format("{} Ereignisse zwischen {} und {}.", events->size(), from, to),
      Json{{"count", events->size()}, {"from", from}, {"to", to}, {"events", std::move(listed)}});
}

constexpr Tool kNewsTools[] = {
    {kNewsEventsTool, {.arm = news_events_arm}},
};

}  // namespace

void register_news_tools(ToolRegistry& registry) {
  registry.add("trading", Place::device, kNewsTools);
}

}  // namespace mirevast::news
