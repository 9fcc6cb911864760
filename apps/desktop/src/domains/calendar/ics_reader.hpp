#pragma once
// Our reader of iCalendar text (RFC 5545): the VEVENTs of a document as flat records, with
// times in the stored UTC form. It reads UID, DTSTART, DTEND or DURATION, SUMMARY, DESCRIPTION
// and LOCATION of an event; a series as its writer meant it (RRULE and RDATE add occurrences,
// EXDATE removes them, an event with a RECURRENCE-ID replaces its occurrence or, cancelled,
// removes it); and the zones the document defines (VTIMEZONE). Components inside an event (an
// alarm) are their own and never supply its properties. What it cannot use it drops; it fails
// only where a series whose rule is not plain (plain_series) meets no recurrence engine to
// unfold it with.
//
// A time with a zone is read in that zone (document_zones says which one a TZID names), else as
// UTC, and counted with the zone's name. A time with neither "Z" nor a zone is read in the
// machine's own zone; an impossible date or time is unusable. A length (DURATION, an RDATE
// period's) counts its days on the wall clock of the event's zone.

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "domains/calendar/calendar_store.hpp"
#include "domains/calendar/reading_notes.hpp"
#include "domains/calendar/series_budget.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

struct IcsReading {
  std::vector<EventValues> events;
  ReadingNotes notes;
};

// The events in the order of their END:VEVENT lines; one per UID (an event without one gets an
// id made of its start, title and place among its equals, the same each time the document is
// read). A series becomes its occurrences from 31 days before the UTC day of `now` to 366 days
// after it, each with UID "<uid>#<start>", the start being the one the series gave it. The
// error is the German text of the missing engine.
std::expected<IcsReading, std::string> parse_ics(const platform::SeriesRules& rules,
                                                 std::string_view text,
                                                 std::chrono::sys_seconds now,
                                                 const SeriesLimits& limits = {});

// The same around the present moment.
std::expected<IcsReading, std::string> parse_ics(const platform::SeriesRules& rules,
                                                 std::string_view text);

}  // namespace mirevast::calendar
