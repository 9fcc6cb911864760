#pragma once
// Bringing the events of one .ics file into the calendar. The file's name is the events' source,
// so the same file imported again updates its events in place; the writes share one
// transaction, so a reader sees all of an import or none. The answer says what the reading left
// out or read as UTC.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "base/json.hpp"
#include "domains/calendar/calendar_error.hpp"
#include "domains/calendar/reading_notes.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::calendar {

// The largest calendar file or feed answer read.
inline constexpr std::uintmax_t kCalendarTextLimit = 32ull * 1024 * 1024;

struct IcsImportResult {
  std::string source;
  std::int64_t written = 0;
  ReadingNotes notes;
};

Json ics_import_result_json(const IcsImportResult& result);

// The last component of the path, or "kalender.ics" when it has none that is text.
std::string import_source_name(const std::filesystem::path& path);

std::expected<IcsImportResult, CalendarError> import_ics_file(runtime::AppState& state,
                                                              const std::filesystem::path& path);

}  // namespace mirevast::calendar
