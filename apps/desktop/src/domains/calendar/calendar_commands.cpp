/*
 * Connects the front end's named calendar commands to the calendar functions. Each handler reads
 * its arguments from the call, fetches the app state, runs one calendar function and turns the
 * result into JSON; MIREVAST_TRY leaves the handler at the first step that fails. Handlers hold no
 * state and apply no calendar rules of their own: they settle only whether an argument is present
 * and of the right type, while dates, page sizes and titles are checked further down. They have
 * internal linkage, so register_calendar_commands is the way by which they are reached.
 */
#include "domains/calendar/calendar_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/call_file.hpp"
#include "domains/calendar/calendar_error_commands.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/calendar_providers.hpp"
#include "domains/calendar/feed_refresh.hpp"
#include "domains/calendar/ics_import.hpp"
#include "domains/calendar/subscriptions.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::calendar {

namespace {

// The subsystem named for the commands below that work on the account's calendar.
constexpr auto kOwner = commands::Subsystem::calendar;

// Writes the records in the order given, one element each; no records give an empty array, not
// null. The writer is passed in, so subscriptions and sync results share this loop.
template <typename Record, typename Write>
Json json_array(const std::vector<Record>& records, Write write) {
  Json out = Json::array();
  for (const Record& record : records) {
    out.push_back(write(record));
  }
  return out;
}

// Without "limit" or "offset" the whole period as an array, as the calendar page reads it; with
// either, one page and the period's count.
commands::Arg<std::optional<EventPageRequest>> read_event_page(const commands::Call& call) {
  // Both arguments are read before the choice, so a malformed one is refused even when the other
  // is absent.
  MIREVAST_TRY(const auto offset, commands::optional_int(call, "offset"));
  MIREVAST_TRY(const auto limit, commands::optional_int(call, "limit"));
  if (!offset && !limit) {
    return std::nullopt;
  }
  // Giving one of the two is enough to ask for a page; the other comes from EventPageRequest's own
  // defaults. An offset of 200 alone therefore means the default limit from entry 200 on. Ranges
  // are not checked here: a limit of 0 passes and is refused by checked_period.
  const EventPageRequest defaults;
  return EventPageRequest{offset.value_or(defaults.offset), limit.value_or(defaults.limit)};
}

// The shape of the answer follows the page: an array without one, an object with events and total
// with one. A front-end caller that starts to send "limit" must read the other shape.
commands::Outcome list_calendar_events_command(commands::Call& call) {
  MIREVAST_TRY(const std::string from, commands::required_text(call, "from"));
  MIREVAST_TRY(const std::string to, commands::required_text(call, "to"));
  MIREVAST_TRY(const auto page, read_event_page(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(Json events, calendar_events_json(*state, from, to, page));
  return events;
}

// Summary, start and time zone must be present; the rest may be missing and then stays an empty
// optional, which checked_event reads as no end, not all-day, no location or no description. The
// time zone is required for all-day events as well.
commands::Arg<NewEvent> read_new_event(const commands::Call& call) {
  NewEvent event;
  MIREVAST_TRY(event.summary, commands::required_text(call, "summary"));
  MIREVAST_TRY(event.starts_at_local, commands::required_text(call, "startsAtLocal"));
  MIREVAST_TRY(event.ends_at_local, commands::optional_text(call, "endsAtLocal"));
  MIREVAST_TRY(event.timezone, commands::required_text(call, "timezone"));
  MIREVAST_TRY(event.all_day, commands::optional_bool(call, "allDay"));
  MIREVAST_TRY(event.location, commands::optional_text(call, "location"));
  MIREVAST_TRY(event.description, commands::optional_text(call, "description"));
  return event;
}

// The answer is the event as read back from the database, so it carries the stored times and not
// the text that was entered.
commands::Outcome create_calendar_event_command(commands::Call& call) {
  MIREVAST_TRY(const NewEvent event, read_new_event(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const CalendarEvent created, create_calendar_event(*state, event));
  return calendar_event_json(created);
}

// An id that matches no event is not an error: the answer is false. Here only_own is left to its
// declared default.
commands::Outcome delete_calendar_event_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const bool removed, delete_calendar_event(*state, id));
  return Json(removed);
}

// Each source becomes a two-element array, name first and count second, so the front end reads the
// parts by position and swapping them would break it.
commands::Outcome list_calendar_sources_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto sources, list_calendar_sources(*state));
  Json out = Json::array();
  for (const auto& [source, count] : sources) {
    out.push_back(Json::array({source, count}));
  }
  return out;
}

// Answers with the number of events removed, which may be 0.
commands::Outcome delete_calendar_source_command(commands::Call& call) {
  MIREVAST_TRY(const std::string source, commands::required_text(call, "source"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::int64_t removed, delete_calendar_source(*state, source));
  return Json(removed);
}

// The CallFile stays in a local until the import has returned, so the path it hands out is not
// taken from an object already destroyed.
commands::Outcome import_ics_file_command(commands::Call& call) {
  MIREVAST_TRY(const commands::CallFile source, commands::source_file(call, "sourcePath"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const IcsImportResult result, import_ics_file(*state, source.path()));
  return ics_import_result_json(result);
}

// The list goes through calendar_subscription_json, the same writer that add uses, so a new
// subscription has the same shape as a listed one.
commands::Outcome list_calendar_subscriptions_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto subscriptions, list_calendar_subscriptions(*state));
  return json_array(subscriptions, calendar_subscription_json);
}

// Name and address are handed on as entered; this handler judges neither.
commands::Outcome add_calendar_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const std::string name, commands::required_text(call, "name"));
  MIREVAST_TRY(const std::string url, commands::required_text(call, "url"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const CalendarSubscription added, add_calendar_subscription(*state, name, url));
  return calendar_subscription_json(added);
}

// Refreshes one subscription and answers with a single result object, written like the elements of
// the sync-all answer.
commands::Outcome sync_calendar_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const CalendarSyncResult result, refresh_calendar_subscription(*state, id));
  return calendar_sync_result_json(result);
}

// An error from the call itself fails the whole command; otherwise the answer has one element per
// result returned, and an empty list gives an empty array.
commands::Outcome sync_all_calendar_subscriptions_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto results, sync_all_calendar_subscriptions(*state));
  return json_array(results, calendar_sync_result_json);
}

// "enabled" must be sent: the command sets a state and does not toggle, so repeating a call asks
// for the same state again.
commands::Outcome set_calendar_subscription_enabled_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const bool enabled, commands::required_bool(call, "enabled"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(set_calendar_subscription_enabled(*state, id, enabled));
  return Json(nullptr);
}

// Success is a plain null; there is no count or flag to tell what was removed.
commands::Outcome remove_calendar_subscription_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(remove_calendar_subscription(*state, id));
  return Json(nullptr);
}

}  // namespace

// The strings are the names the front end calls, so renaming one breaks its callers, while the
// handler functions can be renamed freely.
void register_calendar_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  // This handler touches neither arguments nor app state. It is registered as sync under core,
  // unlike the others, which are async under kOwner.
  registry.add({"calendar_providers", Kind::sync, commands::Subsystem::core, false,
                [](commands::Call&) -> commands::Outcome { return calendar_providers_json(); }});
  registry.add({"list_calendar_events", Kind::async, kOwner, false, list_calendar_events_command});
  registry.add(
      {"create_calendar_event", Kind::async, kOwner, false, create_calendar_event_command});
  registry.add(
      {"delete_calendar_event", Kind::async, kOwner, false, delete_calendar_event_command});
  registry.add(
      {"list_calendar_sources", Kind::async, kOwner, false, list_calendar_sources_command});
  registry.add(
      {"delete_calendar_source", Kind::async, kOwner, false, delete_calendar_source_command});
  registry.add({"import_ics_file", Kind::async, kOwner, false, import_ics_file_command});
  registry.add({"list_calendar_subscriptions", Kind::async, kOwner, false,
                list_calendar_subscriptions_command});
  registry.add(
      {"add_calendar_subscription", Kind::async, kOwner, false, add_calendar_subscription_command});
  registry.add({"sync_calendar_subscription", Kind::async, kOwner, false,
                sync_calendar_subscription_command});
  registry.add({"sync_all_calendar_subscriptions", Kind::async, kOwner, false,
                sync_all_calendar_subscriptions_command});
  registry.add({"set_calendar_subscription_enabled", Kind::async, kOwner, false,
                set_calendar_subscription_enabled_command});
  registry.add({"remove_calendar_subscription", Kind::async, kOwner, false,
                remove_calendar_subscription_command});
}

}  // namespace mirevast::calendar
