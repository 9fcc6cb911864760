#pragma once
// The SQL of calendar_events. Every statement binds the local organisation and the account
// scope, so rows of another account, and rows from before accounts ("unattributed"), are never
// read, changed or removed.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/statement.hpp"

namespace mirevast::calendar {

struct CalendarEvent {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string uid;
  std::string source;
  std::string summary;
  std::optional<std::string> description;
  std::optional<std::string> location;
  std::string starts_at;
  std::optional<std::string> ends_at;
  std::int64_t all_day = 0;
  std::string imported_at;
  std::string scope;
};

Json calendar_event_json(const CalendarEvent& event);

// An event as an import or a feed writes it under its source.
struct EventValues {
  std::string uid;
  std::string summary;
  std::optional<std::string> description;
  std::optional<std::string> location;
  std::string starts_at;
  std::optional<std::string> ends_at;
  bool all_day = false;
};

inline constexpr std::string_view kOwnSource = "Selbst angelegt";

inline std::optional<std::string_view> optional_view(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// A period's events start at `from` or later, or began before it and end after it begins; they
// start up to the end of the day `to` when it is a date, else up to and with the text `to`; in
// the order of their starts (then ids), so that pages of one period follow each other.
struct EventPeriod {
  std::string_view from;
  std::string_view to;
  std::int64_t offset = 0;
  std::int64_t limit = -1;  // -1: all from `offset` on
};

std::expected<std::vector<CalendarEvent>, db::DbError> load_events_in_period(
    sqlite3* db, std::string_view scope, const EventPeriod& period);

// The same as the text of their JSON array, written from the rows as calendar_event_json
// writes each record.
std::expected<std::string, db::DbError> events_in_period_json(sqlite3* db, std::string_view scope,
                                                              const EventPeriod& period);

// How many events the period holds, whatever the page.
std::expected<std::int64_t, db::DbError> count_events_in_period(sqlite3* db, std::string_view scope,
                                                                const EventPeriod& period);

// A hand-made event under "Selbst angelegt"; its id.
std::expected<std::int64_t, db::DbError> insert_own_event(sqlite3* db, std::string_view scope,
                                                          const EventValues& event);

// The row of that id, whoever owns it: only for the row the caller has just inserted.
std::expected<CalendarEvent, db::DbError> read_event(sqlite3* db, std::int64_t id);

// Rows deleted, 0 or 1; with a source, only an event of that source.
std::expected<std::int64_t, db::DbError> delete_event(
    sqlite3* db, std::string_view scope, std::int64_t id,
    std::optional<std::string_view> source = std::nullopt);

std::expected<std::vector<std::pair<std::string, std::int64_t>>, db::DbError> load_sources(
    sqlite3* db, std::string_view scope);

std::expected<std::int64_t, db::DbError> delete_source(sqlite3* db, std::string_view scope,
                                                       std::string_view source);

// The events in the order of their starts, the order to write them in: a period's rows then lie
// side by side in the table, and listing a period reads few of its pages.
std::vector<const EventValues*> in_start_order(const std::vector<EventValues>& events);
void sort_by_start(std::vector<const EventValues*>& events);  // the same in place

// Inserts or updates in place on (scope, organisation, source, uid), keeping the row's id and
// first arrival; prepared once for many events.
class EventWriter {
 public:
  static std::expected<EventWriter, db::DbError> prepare(sqlite3* db, std::string_view scope,
                                                         std::string_view source);
  // Whether a row changed.
  std::expected<bool, db::DbError> write(const EventValues& event);

 private:
  EventWriter(sqlite3* db, db::Statement stmt, std::string scope, std::string source);
  sqlite3* db_;
  db::Statement stmt_;
  std::string scope_;
  std::string source_;
};

// The connection's page cache made room for the pages of a document's `rows` for as long as it
// is written, and put back after. A feed of a few thousand series writes hundreds of thousands
// of rows, each into a place of the uid index that follows no order; with the pool's cache the
// index outgrows it, and every such insert reads (checks and decrypts) a page written out a
// moment before, then encrypts it again: over half of an import's time. The pages are taken only
// as the write needs them and given back when the size is put back; a small document leaves the
// cache as it is.
class DocumentWriteCache {
 public:
  DocumentWriteCache(sqlite3* db, std::size_t rows);
  ~DocumentWriteCache();
  DocumentWriteCache(const DocumentWriteCache&) = delete;
  DocumentWriteCache& operator=(const DocumentWriteCache&) = delete;

 private:
  sqlite3* db_;
  std::optional<std::int64_t> before_;
};

// Runs the work in BEGIN … COMMIT (an ordinary transaction); any failure rolls back.
template <typename Work>
std::expected<void, db::DbError> in_deferred_transaction(sqlite3* db, Work work) {
  if (auto begun = db::execute_script(db, "BEGIN"); !begun) {
    return begun;
  }
  auto done = work();
  if (done) {
    done = db::execute_script(db, "COMMIT");
  }
  if (!done) {
    (void)db::execute_script(db, "ROLLBACK");
  }
  return done;
}

}  // namespace mirevast::calendar
