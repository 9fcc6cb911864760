/*
 * Checks, stores, lists and deletes calendar events for the current account. Input is validated
 * first, then calendar_scope yields the account's scope, then a pooled connection is taken, so
 * refused input costs neither an account lookup nor a connection. The scope goes into the listing,
 * insert and delete statements and keeps them to that account's rows. Successful writes leave an
 * audit entry once the row change is done.
 */
#include "domains/calendar/calendar_events.hpp"

#include "base/json_text.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/calendar/event_time.hpp"
#include "domains/calendar/subscription_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::string_view kEventEntity = "calendar_event";

// Missing and blank text are stored alike, as no value: "   " gives none, " Berlin " gives
// "Berlin".
std::optional<std::string> trimmed_or_none(const std::optional<std::string>& text) {
  if (!text || base::is_blank(*text)) {
    return std::nullopt;
  }
  return std::string(base::trim_white_space(*text));
}

// The checked values of an entered event, before any account is looked at.
std::expected<EventValues, CalendarError> checked_event(const NewEvent& event) {
  EventValues values;
  // Trimming comes before the empty check, so a title made of blanks is refused like a missing
  // one.
  values.summary = std::string(base::trim_white_space(event.summary));
  if (values.summary.empty()) {
    return std::unexpected(calendar_error(CalendarError::Kind::empty_title));
  }
  values.all_day = event.all_day.value_or(false);
  MIREVAST_TRY(values.starts_at,
               normalize_event_time(event.starts_at_local, event.timezone, values.all_day));
  // A blank end counts as no end, so a form field left empty does not fail as a bad time.
  if (event.ends_at_local && !base::is_blank(*event.ends_at_local)) {
    MIREVAST_TRY(values.ends_at, normalize_event_time(base::trim_white_space(*event.ends_at_local),
                                                      event.timezone, values.all_day));
    // Both values came out of normalize_event_time with the same zone and all-day flag, so they
    // are comparable. Only a smaller end is refused; an event may end at the moment it starts.
    if (*values.ends_at < values.starts_at) {
      return std::unexpected(calendar_error(CalendarError::Kind::end_before_start));
    }
  }
  // The uid is made from a new token, not from the title or times, so entering the same
  // appointment twice is not recognised by its content.
  values.uid = "mirevast-local-" + new_event_token();
  values.description = trimmed_or_none(event.description);
  values.location = trimmed_or_none(event.location);
  return values;
}

// The German text for bad_page in own_text names this number too; change both together.
constexpr std::int64_t kLargestPage = 1000;

// The period as the statements read it: without a page, all of it.
std::expected<EventPeriod, CalendarError> checked_period(
    std::string_view from, std::string_view to, const std::optional<EventPageRequest>& page) {
  MIREVAST_TRY(check_period_bound(from));
  MIREVAST_TRY(check_period_bound(to));
  if (!page) {
    // Offset 0 with limit -1 stands for the whole period. A requested page cannot produce it,
    // because limits below 1 are refused below.
    return EventPeriod{from, to, 0, -1};
  }
  // Limits 1 and 1000 pass, 0 and 1001 do not. The offset has no upper bound here.
  if (page->offset < 0 || page->limit < 1 || page->limit > kLargestPage) {
    return std::unexpected(calendar_error(CalendarError::Kind::bad_page));
  }
  return EventPeriod{from, to, page->offset, page->limit};
}

// Built through Json so that quotes or backslashes in a source name are escaped.
std::string source_deleted_details(std::string_view source, std::int64_t removed) {
  return Json{{"source", source}, {"removed", removed}}.dump();
}

}  // namespace

// The functions below get their scope here, the listings included. A refusal comes back as an
// account error with its cause attached, before a connection is taken.
std::expected<std::string, CalendarError> calendar_scope(runtime::AppState& state) {
  return from_result(account::require_write_scope(state));
}

// The total is the count for the period, not the size of the page: with 250 events and a limit of
// 100, up to 100 events come back beside a total of 250.
std::expected<EventPage, CalendarError> list_calendar_event_page(runtime::AppState& state,
                                                                 std::string_view from,
                                                                 std::string_view to,
                                                                 const EventPageRequest& page) {
  MIREVAST_TRY(const EventPeriod period, checked_period(from, to, page));
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  EventPage listed;
  MIREVAST_TRY(listed.events, from_result(load_events_in_period(connection.get(), scope, period)));
  MIREVAST_TRY(listed.total, from_result(count_events_in_period(connection.get(), scope, period)));
  return listed;
}

// Takes the events as JSON text straight from the store and does not build CalendarEvent objects.
std::expected<Json, CalendarError> calendar_events_json(
    runtime::AppState& state, std::string_view from, std::string_view to,
    const std::optional<EventPageRequest>& page) {
  MIREVAST_TRY(const EventPeriod period, checked_period(from, to, page));
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(std::string events,
               from_result(events_in_period_json(connection.get(), scope, period)));
  if (!page) {
    return base::prewritten_json(std::move(events));
  }
  MIREVAST_TRY(const std::int64_t total,
               from_result(count_events_in_period(connection.get(), scope, period)));
  // The envelope is joined around the finished events text, as in
  // {"events":[...],"total":250,"offset":100,"limit":50}. Keys are literals and the other values
  // integers, so nothing needs escaping; a text field added here would.
  std::string text = "{\"events\":";
  text += events;
  text += ",\"total\":";
  base::append_json_integer(text, total);
  text += ",\"offset\":";
  base::append_json_integer(text, period.offset);
  text += ",\"limit\":";
  base::append_json_integer(text, period.limit);
  text += '}';
  return base::prewritten_json(std::move(text));
}

std::expected<CalendarEvent, CalendarError> create_calendar_event(runtime::AppState& state,
                                                                  const NewEvent& event) {
  MIREVAST_TRY(const EventValues values, checked_event(event));
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const std::int64_t id,
               from_result(insert_own_event(connection.get(), scope, values)));
  // The event is read back by its new id, so the caller gets what the table holds.
  MIREVAST_TRY(CalendarEvent created, from_result(read_event(connection.get(), id)));
  // The row stands from here on: a failed audit entry is logged, not answered, so that a
  // retry does not store the appointment twice.
  audit::audit_committed_write(connection.get(), scope, "calendar_event_created", kEventEntity, id,
                               std::nullopt);
  return created;
}

std::expected<bool, CalendarError> delete_calendar_event(runtime::AppState& state, std::int64_t id,
                                                         bool only_own) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // With only_own the statement also has to match kOwnSource, so an event from another source is
  // left alone and reported as not removed.
  const auto source = only_own ? std::optional<std::string_view>(kOwnSource) : std::nullopt;
  MIREVAST_TRY(const std::int64_t removed,
               from_result(delete_event(connection.get(), scope, id, source)));
  // Nothing deleted means nothing to audit; the caller learns it from false, not from an error.
  if (removed == 0) {
    return false;
  }
  audit::audit_committed_write(connection.get(), scope, "calendar_event_deleted", kEventEntity, id,
                               std::nullopt);
  return true;
}

// Pairs each source with its count, as the store returns them.
std::expected<std::vector<std::pair<std::string, std::int64_t>>, CalendarError>
list_calendar_sources(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(load_sources(connection.get(), scope));
}

std::expected<std::int64_t, CalendarError> delete_calendar_source(runtime::AppState& state,
                                                                  std::string_view source) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const std::int64_t removed,
               from_result(delete_source(connection.get(), scope, source)));
  // Validators let a server answer that a feed is unchanged. Kept after the events are gone, they
  // could make the next refresh bring nothing back.
  MIREVAST_TRY(from_result(forget_feed_validators(connection.get(), scope, source)));
  // A source has no numeric id, so its name and the count go into the details. Unlike the single
  // delete, this entry is written even when the count is 0.
  audit::audit_committed_write(connection.get(), scope, "calendar_source_deleted",
                               "calendar_source", std::nullopt,
                               source_deleted_details(source, removed));
  return removed;
}

}  // namespace mirevast::calendar
