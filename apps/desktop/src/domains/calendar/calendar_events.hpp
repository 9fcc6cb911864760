#pragma once
// The calendar's own operations on appointments, shared by the front end's commands and the
// agent: every one works in the account scope of the current write, and each input check comes
// before the account is looked at.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "domains/calendar/calendar_error.hpp"
#include "domains/calendar/calendar_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::calendar {

// The trimmed scope of the current write; no account and "unattributed" are refused.
std::expected<std::string, CalendarError> calendar_scope(runtime::AppState& state);

struct NewEvent {
  std::string summary;
  std::string starts_at_local;
  std::optional<std::string> ends_at_local;
  std::string timezone;
  std::optional<bool> all_day;
  std::optional<std::string> location;
  std::optional<std::string> description;
};

// A page of a listed period: at most `limit` events (1 to 1000) from the `offset`th on.
struct EventPageRequest {
  std::int64_t offset = 0;
  std::int64_t limit = 100;
};

struct EventPage {
  std::vector<CalendarEvent> events;
  std::int64_t total = 0;  // the events of the whole period
};

// Both bounds must be real days (or days with a time of day); an impossible one is refused.
std::expected<EventPage, CalendarError> list_calendar_event_page(runtime::AppState& state,
                                                                 std::string_view from,
                                                                 std::string_view to,
                                                                 const EventPageRequest& page);

// The period's events as the front end reads them, written as JSON text: without a page the
// array of all of them; with one {"events": [the page], "total", "offset", "limit"}.
std::expected<Json, CalendarError> calendar_events_json(
    runtime::AppState& state, std::string_view from, std::string_view to,
    const std::optional<EventPageRequest>& page);

std::expected<CalendarEvent, CalendarError> create_calendar_event(runtime::AppState& state,
                                                                  const NewEvent& event);

// Whether a row of the account had that id; with only_own, a hand-made one (the agent's way:
// a feed's or a file's event would come back with the next refresh or import).
std::expected<bool, CalendarError> delete_calendar_event(runtime::AppState& state, std::int64_t id,
                                                         bool only_own = false);

std::expected<std::vector<std::pair<std::string, std::int64_t>>, CalendarError>
list_calendar_sources(runtime::AppState& state);

// The number of events removed; a feed of that source stays subscribed.
std::expected<std::int64_t, CalendarError> delete_calendar_source(runtime::AppState& state,
                                                                  std::string_view source);

}  // namespace mirevast::calendar
