#pragma once
// The times of appointments as the calendar stores them: UTC instants written
// "2024-05-01T07:30:00Z", so that text order is time order; an all-day appointment is its date
// followed by "T00:00:00Z", the zone playing no part. Also the exclusive end of a period and the
// identity of a hand-made appointment.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/zone_time.hpp"
#include "domains/calendar/calendar_error.hpp"

namespace mirevast::calendar {

// The day after a "YYYY-MM-DD" text; none for any other text.
std::optional<std::string> next_calendar_day(std::string_view day);

// "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DDTHH:MM", whole and real; none otherwise.
std::optional<base::LocalDateTime> read_local_date_time(std::string_view text);

// The stored form of an entered start or end: a date for an all-day appointment, else a local
// date and time read in the named zone.
std::expected<std::string, CalendarError> normalize_event_time(std::string_view value,
                                                               std::string_view zone, bool all_day);

// The nanosecond clock in hexadecimal, "-", and 8 random letters or digits.
std::string new_event_token();

}  // namespace mirevast::calendar
