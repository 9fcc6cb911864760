/*
 * Brings one calendar file into the database in a fixed order: the bytes are read and checked,
 * parsed into events, and only then is a connection taken and the events written in a transaction.
 * A failure while reading or parsing therefore returns before any event is written. The result
 * gathers the source name, the count of changed events and the notes of the reading, and can be
 * turned into JSON for an answer.
 */
#include "domains/calendar/ics_import.hpp"

#include "base/read_file.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/pool.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/calendar_service.hpp"
#include "domains/calendar/ics_reader.hpp"
#include "logging/correlation.hpp"
#include "logging/log_span.hpp"
#include "logging/logging.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::string_view kTarget = "mirevast::calendar";

// Only the size limit has an error kind of its own; other read failures share file_unreadable and
// carry the platform's text.
std::expected<std::string, CalendarError> read_calendar_file(const std::filesystem::path& path) {
  auto bytes = base::read_whole_file(path, kCalendarTextLimit);
  if (!bytes) {
    if (bytes.error() == std::errc::file_too_large) {
      return std::unexpected(calendar_error(CalendarError::Kind::file_too_large));
    }
    return std::unexpected(calendar_error(CalendarError::Kind::file_unreadable,
                                          platform::file_error_text(bytes.error())));
  }
  // One invalid sequence anywhere refuses the whole file, so the parser gets nothing but UTF-8.
  if (!base::is_valid_utf8(*bytes)) {
    return std::unexpected(
        calendar_error(CalendarError::Kind::file_unreadable, "Die Datei ist kein UTF-8-Text."));
  }
  return std::move(*bytes);
}

std::string imported_details(std::string_view source, std::int64_t count) {
  return Json{{"source", source}, {"count", count}}.dump();
}

}  // namespace

Json ics_import_result_json(const IcsImportResult& result) {
  Json out{{"source", result.source}, {"written", result.written}};
  add_reading_notes_json(out, result.notes);
  return out;
}

std::string import_source_name(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // A path ending in a separator has an empty filename, and ".." is its own filename; both get the
  // fallback. Since only the last component counts, files of the same name in different folders
  // share one source.
  if (name.empty() || name == "." || name == ".." || !base::is_valid_utf8(name)) {
    return "kalender.ics";
  }
  return name;
}

std::expected<IcsImportResult, CalendarError> import_ics_file(runtime::AppState& state,
                                                              const std::filesystem::path& path) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::calendar_sync);
  const logging::SpanScope in_flow(flow.span);
  logging::info(kTarget, "calendar import started", {{"correlation_id", flow.id.to_string()}});
  IcsImportResult result{import_source_name(path), 0, {}};
  MIREVAST_TRY(const std::string text, read_calendar_file(path));
  // The one failure parsing reports is a missing recurrence engine, hence the fixed error kind
  // below.
  auto reading = parse_ics(state.service<CalendarService>().series_rules, text);
  if (!reading) {
    return std::unexpected(
        calendar_error(CalendarError::Kind::engine_missing, std::move(reading).error()));
  }
  const std::vector<EventValues>& events = reading->events;
  // A file holding nothing but series too dense to show is still a success with 0 written, so that
  // its notes reach the answer.
  if (events.empty() && reading->notes.skipped_series.empty()) {
    return std::unexpected(calendar_error(CalendarError::Kind::no_events_in_file));
  }
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  sqlite3* db = connection.get();
  const DocumentWriteCache cache(db, events.size());
  MIREVAST_TRY(from_result(in_deferred_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto writer, EventWriter::prepare(db, scope, result.source));
    for (const EventValues* event : in_start_order(events)) {
      MIREVAST_TRY(const bool changed, writer.write(*event));
      // Counts only events the writer reports as changed: three events of which one differs give
      // 1.
      result.written += changed ? 1 : 0;
    }
    return {};
  })));
  // Moves the notes alone; `events` still refers into `reading`.
  result.notes = std::move(reading->notes);
  // Comes after the transaction, so a failed write has already returned and leaves no entry here.
  // An import that changed nothing is recorded with count 0.
  audit::audit_committed_write(db, scope, "calendar_imported", "calendar_source", std::nullopt,
                               imported_details(result.source, result.written));
  return result;
}

}  // namespace mirevast::calendar
