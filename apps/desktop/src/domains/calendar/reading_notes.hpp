#pragma once
// What reading a calendar document left out or could only guess, for the answer of the import or
// refresh that brought it in: events whose zone nobody knows (their times were read as UTC),
// with the zones' names, and series too dense to show, with their titles. The answer names a few
// of each, shortened and without control characters, since they come from the document.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::calendar {

inline constexpr std::string_view kSkippedSeriesNote = "Wiederholung zu dicht — übersprungen";
inline constexpr std::string_view kReadAsUtcNote = "Zeitzone unbekannt — als UTC gelesen";

// How many zone names and series titles an answer names.
inline constexpr std::size_t kNamesShown = 10;

struct ReadingNotes {
  std::int64_t read_as_utc = 0;
  std::vector<std::string> unknown_zones;   // distinct, in document order, at most kNamesShown
  std::vector<std::string> skipped_series;  // titles, in document order
};

void note_unknown_zone(ReadingNotes& notes, std::string_view zone);

// The names as an answer shows them: at most kNamesShown, cleaned and shortened.
Json shown_names(const std::vector<std::string>& names);

// Adds "readAsUtc", "unknownZones", "readAsUtcNote" (kReadAsUtcNote, or null when every zone was
// known), "skippedSeries" (a count), "skippedTitles" and "note" (kSkippedSeriesNote, or null when
// nothing was left out) to the object.
void add_reading_notes_json(Json& out, const ReadingNotes& notes);

}  // namespace mirevast::calendar
