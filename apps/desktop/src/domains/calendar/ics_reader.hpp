#pragma once
// Our reader of iCalendar text (RFC 5545): the VEVENTs of a document as flat records, with
// times in the stored UTC form. It reads six properties (UID, DTSTART, DTEND, SUMMARY,
// DESCRIPTION, LOCATION), unfolds a series by its RRULE, and looks at STATUS and RECURRENCE-ID
// only to drop cancelled events and keep one event per UID. What it cannot use it drops; it
// fails only where a series meets no recurrence engine to unfold it with. A time with a zone
// is read in that zone (an IANA name, else a Windows name, else taken as UTC); a time with
// neither "Z" nor a zone in the machine's own zone; an impossible date or time is unusable.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/calendar/calendar_store.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

// The events in the order of their END:VEVENT lines; one per UID. A series (RRULE) becomes its
// occurrences from 31 days before `now` to 366 days after, at most 1,000, each with UID
// "<uid>#<start>". The error is the German text of the missing engine.
std::expected<std::vector<EventValues>, std::string> parse_ics(const platform::SeriesRules& rules,
                                                               std::string_view text,
                                                               std::chrono::sys_seconds now);

// The same around the present moment.
std::expected<std::vector<EventValues>, std::string> parse_ics(const platform::SeriesRules& rules,
                                                               std::string_view text);

// Backslash escapes of a text value: \n and \N a line feed, \, \; \\ the character.
std::string unescape_ics_text(std::string_view value);

}  // namespace mirevast::calendar
