#pragma once
// The times of appointments as the calendar stores them: UTC instants written
// "2024-05-01T07:30:00Z", so that text order is time order; an all-day appointment is its date
// followed by "T00:00:00Z", the zone playing no part. Also the exclusive end of a period and the
// identity of a hand-made appointment.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/zone_time.hpp"
#include "domains/calendar/calendar_error.hpp"

namespace mirevast::calendar {

// A "YYYY-MM-DD" day of the years 1 to 9999 that exists; none for any other text (2026-02-30,
// 0000-01-01).
std::optional<std::chrono::year_month_day> read_calendar_day(std::string_view text);

// The day after such a day; none for any other text.
std::optional<std::string> next_calendar_day(std::string_view day);

// "YYYY-MM-DDTHH:MM:SS" or "YYYY-MM-DDTHH:MM", whole and real; none otherwise.
std::optional<base::LocalDateTime> read_local_date_time(std::string_view text);

// A bound of a listed period as it is compared with the stored times: a day, or a day with a
// time of day ("THH:MM", "THH:MM:SS", with or without "Z"), real in every part. Refused with
// bad_date otherwise.
std::expected<void, CalendarError> check_period_bound(std::string_view bound);

// A checked period bound as the first instant it means, in the stored form: a day is its
// midnight, a time without seconds is its whole minute ("2024-05-01" → "2024-05-01T00:00:00Z").
std::string period_start_instant(std::string_view bound);

// The stored form of an entered start or end: a date for an all-day appointment, else a local
// date and time read in the named zone.
std::expected<std::string, CalendarError> normalize_event_time(std::string_view value,
                                                               std::string_view zone, bool all_day);

// The nanosecond clock in hexadecimal, "-", and 8 random letters or digits.
std::string new_event_token();

}  // namespace mirevast::calendar
