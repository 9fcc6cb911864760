#pragma once
// What reading a calendar document left out or could only guess, for the answer of the import or
// refresh that brought it in: events whose zone nobody knows (their times were read as UTC) and
// series too dense to show. The answer names a few of the series by title, shortened and without
// control characters, since the titles come from the document.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"

namespace mirevast::calendar {

inline constexpr std::string_view kSkippedSeriesNote = "Wiederholung zu dicht — übersprungen";

struct ReadingNotes {
  std::int64_t read_as_utc = 0;
  std::vector<std::string> skipped_series;  // titles, in document order
};

// Adds "readAsUtc", "skippedSeries" (a count), "skippedTitles" (at most ten) and "note"
// (kSkippedSeriesNote, or null when nothing was left out) to the object.
void add_reading_notes_json(Json& out, const ReadingNotes& notes);

}  // namespace mirevast::calendar
