#pragma once
// The events a document's records stand for. The records of one UID are a series (or a single
// event) and the records that replace one of its occurrences (RECURRENCE-ID), cancelled ones
// removing it. A series becomes its occurrences in the window: those of its rule, its added
// dates and its own start, less its excluded dates, with the replacements in their place; a
// series with more occurrences than the limits allow is left out whole and named in the notes.

#include <expected>
#include <string>
#include <vector>

#include "domains/calendar/event_reading.hpp"
#include "domains/calendar/ics_reader.hpp"
#include "domains/calendar/recurrence.hpp"
#include "domains/calendar/series_budget.hpp"
#include "platform/series_rules.hpp"

namespace mirevast::calendar {

// Into `out`, UID by UID in the order of each UID's first record; the occurrences of a series
// by their start, each with UID "<uid>#<start>", the start being the one the series gave it.
// The error is the German text of the missing engine.
std::expected<void, std::string> unfold_events(std::vector<ReadEvent> events,
                                               const platform::SeriesRules& rules,
                                               const RecurrenceWindow& window, SeriesBudget& budget,
                                               IcsReading& out);

}  // namespace mirevast::calendar
