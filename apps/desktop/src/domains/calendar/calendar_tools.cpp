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

std::string calendar_failure_text(const calendar::CalendarError& error) {
  return calendar::to_failure(error).message;
}

std::optional<std::string> given_text(const Json& arguments, std::string_view name) {
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_string()) {
    return std::nullopt;
  }
  return found->get<std::string>();
}

std::optional<bool> given_flag(const Json& arguments, std::string_view name) {
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_boolean()) {
    return std::nullopt;
  }
  return found->get<bool>();
}

// Exactly what the model sees of an appointment; the uid, description and import time stay.
Json listed_event(const calendar::CalendarEvent& event) {
  return Json{{"id", std::to_string(event.id)}, {"summary", event.summary},
              {"starts_at", event.starts_at},   {"ends_at", or_null(event.ends_at)},
              {"all_day", event.all_day != 0},  {"location", or_null(event.location)},
              {"source", event.source}};
}

}  // namespace

ArmResult calendar_events_arm(const ArmInput& input) {
  const ReadPeriod period = read_period(input.call.arguments);
  auto page = calendar::list_calendar_event_page(input.state, period.from, period.to,
                                                 {0, static_cast<std::int64_t>(kMostListedItems)});
  if (!page) {
    return failed_outcome(calendar_failure_text(page.error()));
  }
  std::vector<Json> items;
  for (const calendar::CalendarEvent& event : page->events) {
    items.push_back(listed_event(event));
  }
  return period_list_outcome("Termin(e)", kStoreDevice, period, true, page->total,
                             std::move(items));
}

ArmResult calendar_create_event_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  calendar::NewEvent event;
  event.summary = argument_text(arguments, "summary");
  event.starts_at_local = argument_text(arguments, "startsAtLocal");
  event.timezone = argument_text(arguments, "timezone");
  if (base::is_blank(event.timezone)) {
    return failed_outcome(std::string(kNoTimezoneText));
  }
  event.ends_at_local = given_text(arguments, "endsAtLocal");
  event.all_day = given_flag(arguments, "allDay");
  event.location = given_text(arguments, "location");
  auto created = calendar::create_calendar_event(input.state, event);
  if (!created) {
    return std::unexpected(calendar_failure_text(created.error()));
  }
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
  auto removed = calendar::delete_calendar_event(input.state, *id, true);
  if (!removed) {
    return std::unexpected(calendar_failure_text(removed.error()));
  }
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
  std::int64_t added = 0, updated = 0, removed = 0, unchanged = 0;
  for (const calendar::CalendarSyncResult& result : *results) {
    added += result.added;
    updated += result.updated;
    removed += result.removed;
    unchanged += result.unchanged ? 1 : 0;
  }
  const auto sources = static_cast<std::int64_t>(results->size());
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

constexpr std::string_view kCalendarEventsRelated[] = {
    "list_calendar_sources", "list_calendar_subscriptions", "calendar_providers"};
constexpr std::string_view kCalendarCreateEventDomains[] = {"calendar"};
constexpr std::string_view kCalendarDeleteEventDomains[] = {"calendar"};
constexpr std::string_view kCalendarSyncRelated[] = {"sync_calendar_subscription",
                                                     "set_calendar_subscription_enabled"};
constexpr std::string_view kCalendarSyncDomains[] = {"calendar"};

constexpr ToolSpec kCalendarEventsTool = {
    .local_command = "list_calendar_events",
    .cloud_command = "",
    .name = "calendar_events",
    .description = "Listet Termine, wahlweise für einen Zeitraum.",
    .related_commands = kCalendarEventsRelated,
    .input_schema =
        R"json({"type":"object","properties":{"from":{"type":"string"},"to":{"type":"string"}},"additionalProperties":false})json",
    .precondition = "Mindestens eine Kalenderquelle.",
    .result = "Termine mit Zeit und Titel.",
    .domains = {},
    .kind = 6,
    .risk = RiskTier::read,
    .writes = false,
    .position = 22};
constexpr ToolSpec kCalendarCreateEventTool = {
    .local_command = "create_calendar_event",
    .cloud_command = "",
    .name = "calendar_create_event",
    .description = "Legt einen Termin an. Zeitzone ist Pflicht, nicht geraten.",
    .related_commands = {},
    .input_schema =
        R"json({"type":"object","properties":{"summary":{"type":"string","minLength":1},"startsAtLocal":{"type":"string","minLength":1},"endsAtLocal":{"type":"string"},"timezone":{"type":"string","minLength":1},"allDay":{"type":"boolean"},"location":{"type":"string"}},"required":["summary","startsAtLocal","timezone"],"additionalProperties":false})json",
    .precondition = "Titel, Startzeit und eine IANA-Zeitzone wie Europe/Berlin.",
    .result = "Der angelegte Termin mit seinem gespeicherten Zeitpunkt.",
    .domains = kCalendarCreateEventDomains,
    .kind = 6,
    .risk = RiskTier::high,
    .writes = true,
    .position = 23};
constexpr ToolSpec kCalendarDeleteEventTool = {
    .local_command = "delete_calendar_event",
    .cloud_command = "",
    .name = "calendar_delete_event",
    .description = "Löscht einen selbst angelegten Termin.",
    .related_commands = {},
    .input_schema =
        R"json({"type":"object","properties":{"id":{"type":"integer"}},"required":["id"],"additionalProperties":false})json",
    .precondition = "Die Id eines vorhandenen Termins.",
    .result = "Ob tatsächlich ein Termin entfernt wurde.",
    .domains = kCalendarDeleteEventDomains,
    .kind = 6,
    .risk = RiskTier::high,
    .writes = true,
    .position = 24};
constexpr ToolSpec kCalendarSyncTool = {
    .local_command = "sync_all_calendar_subscriptions",
    .cloud_command = "",
    .name = "calendar_sync",
    .description = "Holt die abonnierten Kalender neu ab.",
    .related_commands = kCalendarSyncRelated,
    .input_schema = R"json({"type":"object","properties":{},"additionalProperties":false})json",
    .precondition = "Mindestens ein Abonnement.",
    .result = "Die Zahl der aktualisierten Quellen.",
    .domains = kCalendarSyncDomains,
    .kind = 6,
    .risk = RiskTier::low_write,
    .writes = true,
    .position = 25};

}  // namespace

void register_calendar_tools(ToolRegistry& registry) {
  registry.add(kCalendarEventsTool,
               {.place = Place::device, .needs = Needs::account_scope, .arm = calendar_events_arm});
  registry.add(kCalendarCreateEventTool,
               {.place = Place::device, .needs = Needs::nothing, .arm = calendar_create_event_arm});
  registry.add(kCalendarDeleteEventTool,
               {.place = Place::device, .needs = Needs::nothing, .arm = calendar_delete_event_arm});
  registry.add(kCalendarSyncTool,
               {.place = Place::device, .needs = Needs::nothing, .arm = calendar_sync_arm});
}

}  // namespace mirevast::calendar
