/*
 * Lets the agent list, create and delete appointments and fetch the subscribed feeds. Each arm
 * reads the call's arguments, hands the work to the calendar's own functions and turns the result
 * into a German message or list, together with JSON data. The specs further down tell the model
 * which arguments exist, and kCalendarTools ties each spec to its arm for the registry. No state
 * is kept here between calls.
 */
#include "domains/calendar/calendar_tools.hpp"

#include <fmt/core.h>

#include "base/unicode_space.hpp"
#include "domains/calendar/calendar_error_commands.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/feed_refresh.hpp"
#include "tools/argument_readers.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::calendar {

using namespace tools;

namespace {

// The run of blanks is part of the stored text.
constexpr std::string_view kNoTimezoneText =
    "Ohne Zeitzone kann kein Termin angelegt werden. Erwartet wird ein                          "
    "IANA-Name wie Europe/Berlin.";
constexpr std::string_view kNoIdText = "Ohne Id kann kein Termin gelöscht werden.";
constexpr std::string_view kNothingSubscribedText =
    "Es ist kein Kalender abonniert — es gab nichts abzuholen.";

// Only the message of the failure is passed on, so the agent reads the wording that to_failure
// gives for the error.
std::string calendar_failure_text(const calendar::CalendarError& error) {
  return calendar::to_failure(error).message;
}

// An argument that is missing, null or of another type counts as not given. An empty string does
// count as given and is passed on as it is.
std::optional<std::string> given_text(const Json& arguments, std::string_view name) {
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_string()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

// Keeps "not given" apart from false, so that create_calendar_event sees whether the model decided
// about all_day at all.
std::optional<bool> given_flag(const Json& arguments, std::string_view name) {
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_boolean()) {
    return std::nullopt;
  }
  return found->get<bool>();
}

// Exactly what the model sees of an appointment; the uid, description and import time stay.
Json listed_event(const calendar::CalendarEvent& event) {
  // The id goes out as text and all_day as a real boolean, unlike calendar_event_json, which
  // writes both as numbers.
  return Json{{"id", std::to_string(event.id)}, {"summary", event.summary},
              {"starts_at", event.starts_at},   {"ends_at", or_null(event.ends_at)},
              {"all_day", event.all_day != 0},  {"location", or_null(event.location)},
              {"source", event.source}};
}

}  // namespace

ArmResult calendar_events_arm(const ArmInput& input) {
  const ReadPeriod period = read_period(input.call.arguments);
  // Always the first page, with at most kMostListedItems events; a longer period has to be
  // narrowed by the model through "from" and "to".
  auto page = calendar::list_calendar_event_page(input.state, period.from, period.to,
                                                 {0, static_cast<std::int64_t>(kMostListedItems)});
  if (!page) {
    return failed_outcome(calendar_failure_text(page.error()));
  }
  std::vector<Json> items;
  for (const calendar::CalendarEvent& event : page->events) {
    items.push_back(listed_event(event));
  }
  // Passes the total of the whole period beside the items, since the page may hold fewer: with 250
  // events and a cap of 100, the items would number 100 and the total 250.
  return period_list_outcome("Termin(e)", kStoreDevice, period, true, page->total,
                             std::move(items));
}

ArmResult calendar_create_event_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  calendar::NewEvent event;
  event.summary = argument_text(arguments, "summary");
  event.starts_at_local = argument_text(arguments, "startsAtLocal");
  event.timezone = argument_text(arguments, "timezone");
  // The schema's minLength of 1 lets a single blank through, so blanks are caught here, before
  // anything is created.
  if (base::is_blank(event.timezone)) {
    return failed_outcome(std::string(kNoTimezoneText));
  }
  // Optional arguments stay empty when not given instead of turning into empty texts. The event's
  // description is never filled, as the tool's schema has no such argument.
  event.ends_at_local = given_text(arguments, "endsAtLocal");
  event.all_day = given_flag(arguments, "allDay");
  event.location = given_text(arguments, "location");
  auto created = calendar::create_calendar_event(input.state, event);
  if (!created) {
    return std::unexpected(calendar_failure_text(created.error()));
  }
  // Reports the start as it was stored, not as the model typed it, so that a shift caused by the
  // time zone shows in the answer.
  return ok_outcome(fmt::format("Termin „{}“ angelegt, gespeichert als {}.", created->summary,
                                created->starts_at),
                    Json{{"id", std::to_string(created->id)},
                         {"summary", created->summary},
                         {"starts_at", created->starts_at},
                         {"ends_at", or_null(created->ends_at)},
                         {"source", created->source}});
}

ArmResult calendar_delete_event_arm(const ArmInput& input) {
  const auto id = optional_argument_integer(input.call.arguments, "id");
  if (!id) {
    return failed_outcome(std::string(kNoIdText));
  }
  // The last argument limits the deletion to hand-made events. The id of an event from a feed or a
  // file therefore gives false, just like an id that does not exist.
  auto removed = calendar::delete_calendar_event(input.state, *id, true);
  if (!removed) {
    return std::unexpected(calendar_failure_text(removed.error()));
  }
  // Finding nothing to remove is no failure: the outcome is still ok, and both the message and
  // "removed" say that nothing happened.
  const std::string message =
      *removed ? fmt::format("Termin {} wurde entfernt.", *id)
               : fmt::format("Es gab keinen Termin mit der Id {} — es wurde nichts entfernt.", *id);
  return ok_outcome(message, Json{{"id", std::to_string(*id)}, {"removed", *removed}});
}

ArmResult calendar_sync_arm(const ArmInput& input) {
  auto results = calendar::sync_all_calendar_subscriptions(input.state);
  if (!results) {
    return std::unexpected(calendar_failure_text(results.error()));
  }
  // The first three add up events over all feeds, while unchanged counts feeds.
  std::int64_t added = 0, updated = 0, removed = 0, unchanged = 0;
  for (const calendar::CalendarSyncResult& result : *results) {
    added += result.added;
    updated += result.updated;
    removed += result.removed;
    unchanged += result.unchanged ? 1 : 0;
  }
  const auto sources = static_cast<std::int64_t>(results->size());
  // Three feeds, of which one brought two new events and one changed event, read "3 Quellen
  // abgeholt: 2 neu, 1 geändert, 0 entfernt (2 davon unverändert)."; the last number refers to the
  // sources. Without subscriptions the text says so, and the outcome is still ok with all numbers
  // at 0.
  const std::string message =
      sources == 0 ? std::string(kNothingSubscribedText)
                   : fmt::format(
                         "{} Quellen abgeholt: {} neu, {} geändert, {} entfernt ({} davon "
                         "unverändert).",
                         sources, added, updated, removed, unchanged);
  return ok_outcome(message, Json{{"sources", sources},
                                  {"added", added},
                                  {"updated", updated},
                                  {"removed", removed},
                                  {"unchanged_sources", unchanged}});
}

namespace {

// Neither bound is required by the schema, so the arm leaves it to read_period to make a period
// out of whatever was given.
constexpr ToolSpec kCalendarEventsTool = catalogue_entry(
    {"calendar_events", RiskTier::read},
    {"list_calendar_events", "",
     "list_calendar_sources list_calendar_subscriptions calendar_providers"},
    {"Listet Termine, wahlweise für einen Zeitraum.", "Mindestens eine Kalenderquelle.",
     "Termine mit Zeit und Titel."},
    R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json");
// The property names must match those calendar_create_event_arm looks up; a name changed on one
// side only would make an optional value vanish without an error.
constexpr ToolSpec kCalendarCreateEventTool = catalogue_entry(
    {"calendar_create_event", RiskTier::high, "calendar"}, {"create_calendar_event"},
    {"Legt einen Termin an. Zeitzone ist Pflicht, nicht geraten.",
     "Titel, Startzeit und eine IANA-Zeitzone wie Europe/Berlin.",
     "Der angelegte Termin mit seinem gespeicherten Zeitpunkt."},
    R"json({"type":"object","properties":{"summary":{"type":"string","minLength":1},"startsAtLocal":{"type":"string","minLength":1},"endsAtLocal":{"type":"string"},"timezone":{"type":"string","minLength":1},"allDay":{"type":"boolean"},"location":{"type":"string"}},"required":["summary","startsAtLocal","timezone"],"additionalProperties":false})json");
constexpr ToolSpec kCalendarDeleteEventTool = catalogue_entry(
    {"calendar_delete_event", RiskTier::high, "calendar"}, {"delete_calendar_event"},
    {"Löscht einen selbst angelegten Termin.", "Die Id eines vorhandenen Termins.",
     "Ob tatsächlich ein Termin entfernt wurde."},
    R"json({"type":"object","properties":{"id":{"type":"integer"}},"required":["id"],"additionalProperties":false})json");
// Takes no arguments: the arm refreshes through sync_all_calendar_subscriptions and offers no
// choice of a single feed.
constexpr ToolSpec kCalendarSyncTool =
    catalogue_entry({"calendar_sync", RiskTier::low_write, "calendar"},
                    {"sync_all_calendar_subscriptions", "",
                     "sync_calendar_subscription set_calendar_subscription_enabled"},
                    {"Holt die abonnierten Kalender neu ab.", "Mindestens ein Abonnement.",
                     "Die Zahl der aktualisierten Quellen."},
                    R"json({"type":"object","properties":{},"additionalProperties":false})json");

// Only the listing states its need for an account scope here; the writing tools leave that setting
// at its default.
constexpr Tool kCalendarTools[] = {
    {kCalendarEventsTool, {.needs = Needs::account_scope, .arm = calendar_events_arm}},
    {kCalendarCreateEventTool, {.arm = calendar_create_event_arm}},
    {kCalendarDeleteEventTool, {.arm = calendar_delete_event_arm}},
    {kCalendarSyncTool, {.arm = calendar_sync_arm}},
};

}  // namespace

// Adds the whole table under one group and one place, so a new tool needs only a spec and a row in
// kCalendarTools.
void register_calendar_tools(ToolRegistry& registry) {
  registry.add("calendar", Place::device, kCalendarTools);
}

}  // namespace mirevast::calendar
