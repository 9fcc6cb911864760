/*
 * Reads and writes the calendar_events rows of one account scope through prepared SQLite
 * statements. Listing, the JSON text and the count share period_statement, so a page and its total
 * follow the same rule of what belongs to a period. Hand-made events go in by a plain insert,
 * while imports and feeds go through EventWriter, which updates a known event in place. For a
 * large document the caller sorts the events by start, holds a DocumentWriteCache on the same
 * connection and then writes them one by one. Failures come back as DbError values.
 */
#include "domains/calendar/calendar_store.hpp"

#include <algorithm>
#include <array>

#include "base/try.hpp"
#include "db/json_rows.hpp"
#include "db/named_columns.hpp"
#include "db/table_ownership.hpp"
#include "domains/calendar/event_time.hpp"

namespace mirevast::calendar {

namespace {

// An event belongs to a period when it starts in it, or began before it and ends after its
// first instant (an end is exclusive, as in iCalendar).
constexpr std::string_view kInPeriodExclusive =
    " FROM calendar_events\n"
    "WHERE organization_id = ? AND scope = ? AND (starts_at >= ? OR ends_at > ?) "
    "AND starts_at < ?";
// Used when the period's end carries a time of day or is otherwise no plain date: the bound is
// then the given text itself, and an event starting exactly there still counts. In both clauses an
// event without an end has NULL in ends_at, so the comparison with it never holds and only its
// start can bring it into the period.
constexpr std::string_view kInPeriodInclusive =
    " FROM calendar_events\n"
    "WHERE organization_id = ? AND scope = ? AND (starts_at >= ? OR ends_at > ?) "
    "AND starts_at <= ?";
// The id settles the order of events with the same start. Without it two pages could be cut from
// different orders, and an event could appear twice or not at all.
constexpr std::string_view kPageOfPeriod = "\nORDER BY starts_at ASC, id ASC LIMIT ? OFFSET ?";

// The members of calendar_event_json in its order.
constexpr std::array<db::JsonMember, 12> kEventMembers = {{
    {"id", "id", db::Stored::integer},
    {"organizationId", "organization_id", db::Stored::integer},
    {"uid", "uid", db::Stored::text},
    {"source", "source", db::Stored::text},
    {"summary", "summary", db::Stored::text},
    {"description", "description", db::Stored::optional_text},
    {"location", "location", db::Stored::optional_text},
    {"startsAt", "starts_at", db::Stored::text},
    {"endsAt", "ends_at", db::Stored::optional_text},
    {"allDay", "all_day", db::Stored::integer},
    {"importedAt", "imported_at", db::Stored::text},
    {"scope", "scope", db::Stored::text},
}};
// Built on the first call and then shared. The SELECT list and the reading of each row both come
// from this one object, which keeps the columns and the JSON members in step.
const db::RowObjects& event_objects() {
  static const db::RowObjects objects(kEventMembers);
  return objects;
}

// An estimate used only to reserve memory, not a limit: a page of 100 events reserves 32,002
// bytes, and longer texts simply let the string grow.
constexpr std::size_t kEventJsonBytes = 320;

// The period's statement: `select` (the columns) from its rows, a page of them when `paged`.
std::expected<db::Statement, db::DbError> period_statement(sqlite3* db, std::string_view select,
                                                           std::string_view scope,
                                                           const EventPeriod& period, bool paged) {
  // A plain date as the end means the whole of that day. For "2025-03-31" the bound becomes
  // "2025-04-01" with "<", so an appointment late on the 31st is found; compared as text with
  // "2025-03-31" itself, every start with a time of day on that date would sort after the bound
  // and be lost.
  const auto end = next_calendar_day(period.to);
  std::string sql(select);
  sql += end ? kInPeriodExclusive : kInPeriodInclusive;
  if (paged) {
    sql += kPageOfPeriod;
  }
  // The numbers must follow the placeholders: both period clauses hold five, so the limit and the
  // offset of the page clause are 6 and 7. The start of the period is bound twice, as given for
  // the comparison with starts_at and as its first instant for the comparison with ends_at.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, sql));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, scope)
      .bind_text(3, period.from)
      .bind_text(4, period_start_instant(period.from))
      .bind_text(5, end ? std::string_view(*end) : period.to);
  if (paged) {
    stmt.bind_int64(6, period.limit).bind_int64(7, period.offset);
  }
  return stmt;
}
// Has no conflict clause, so a uid already present under the same scope, organisation and source
// makes the insert fail instead of overwriting the user's earlier event.
constexpr std::string_view kInsertOwn =
    "INSERT INTO calendar_events\n"
    "(organization_id, scope, uid, source, summary, description, location, starts_at, ends_at, "
    "all_day)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The conflict target needs a unique index over exactly these four columns, or SQLite refuses to
// prepare the statement. The id and imported_at are left out of the SET list and so keep their
// values, while a description, location or end that the new version lacks is cleared.
constexpr std::string_view kUpsertEvent =
    "INSERT INTO calendar_events\n"
    "(organization_id, scope, uid, source, summary, description, location, starts_at, ends_at, "
    "all_day)\n"
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT(scope, organization_id, source, uid) DO UPDATE SET\n"
    "summary = excluded.summary,\n"
    "description = excluded.description,\n"
    "location = excluded.location,\n"
    "starts_at = excluded.starts_at,\n"
    "ends_at = excluded.ends_at,\n"
    "all_day = excluded.all_day";
// The counts the triggers keep beside the events (a few rows per source), in the order of the
// sources' newest first arrival.
constexpr std::string_view kSources =
    "SELECT source, SUM(events) FROM calendar_source_arrivals\n"
    "WHERE organization_id = ? AND scope = ?\n"
    "GROUP BY source ORDER BY MAX(arrived_at) DESC";

// Fields are found by column name, which is why the callers can use SELECT * whatever the order of
// the table's columns. A new field belongs here, in calendar_event_json and in kEventMembers.
CalendarEvent read_calendar_event(const db::NamedColumns& row) {
  return CalendarEvent{row.int64("id"),
                       row.int64("organization_id"),
                       row.text("uid"),
                       row.text("source"),
                       row.text("summary"),
                       row.optional_text("description"),
                       row.optional_text("location"),
                       row.text("starts_at"),
                       row.optional_text("ends_at"),
                       row.int64("all_day"),
                       row.text("imported_at"),
                       row.text("scope")};
}

// Binds the ten columns of an event row in the order of the insert statements.
void bind_event(db::Statement& stmt, std::string_view scope, std::string_view source,
                const EventValues& event) {
  // Both insert statements list their columns in this same order and share this function; moving a
  // column in one of them alone would put values into the wrong columns.
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, scope)
      .bind_text(3, event.uid)
      .bind_text(4, source)
      .bind_text(5, event.summary)
      .bind_optional_text(6, optional_view(event.description))
      .bind_optional_text(7, optional_view(event.location))
      .bind_text(8, event.starts_at)
      .bind_optional_text(9, optional_view(event.ends_at))
      .bind_int64(10, event.all_day ? 1 : 0);
}

// What a row of a document takes in the table and its two indexes, with the room pages leave.
constexpr std::int64_t kBytesPerRow = 256;

std::optional<std::int64_t> pragma_number(sqlite3* db, std::string_view pragma) {
  auto stmt = db::Statement::prepare(db, std::string("PRAGMA ") + std::string(pragma));
  if (!stmt) {
    return std::nullopt;
  }
  const auto row = stmt->step();
  return row && *row ? std::optional(stmt->column_int64(0)) : std::nullopt;
}

// The size PRAGMA cache_size gives (negative in KiB, positive in pages) in KiB.
std::optional<std::int64_t> cache_kib(sqlite3* db, std::int64_t size) {
  if (size < 0) {
    return -size;
  }
  const auto page = pragma_number(db, "page_size");
  // 2,000 pages of 4,096 bytes are 8,000 KiB. Without a page size the comparison cannot be made,
  // and the caller leaves the cache alone.
  return page ? std::optional(size * *page / 1024) : std::nullopt;
}

// A failure leaves the cache as it was: the write is slower, never wrong.
void set_cache_size(sqlite3* db, std::int64_t size) {
  (void)db::execute_script(db, "PRAGMA cache_size = " + std::to_string(size));
}

}  // namespace

// Only ever raises the cache. 285,000 rows need 285,000 * 256 / 1024 = 71,250 KiB, while three
// rows round down to 0 and change nothing. A cache size that cannot be read also leaves everything
// as it is.
DocumentWriteCache::DocumentWriteCache(sqlite3* db, std::size_t rows) : db_(db) {
  const std::int64_t needed = static_cast<std::int64_t>(rows) * kBytesPerRow / 1024;
  const auto kept = pragma_number(db, "cache_size");
  const auto kept_kib = kept ? cache_kib(db, *kept) : std::nullopt;
  if (kept_kib && *kept_kib < needed) {
    // Keeps the setting as SQLite gave it, sign included, so that a size in pages is put back as
    // pages and one in KiB as KiB. An empty before_ tells the destructor that there is nothing to
    // undo.
    before_ = kept;
    // Negative because SQLite reads a negative cache_size as KiB and a positive one as pages.
    set_cache_size(db, -needed);
  }
}

// Runs a statement on the connection, so the connection has to outlive this object.
DocumentWriteCache::~DocumentWriteCache() {
  if (before_) {
    set_cache_size(db_, *before_);
  }
}

// Must give the same members in the same order as kEventMembers, since the front end may get an
// event by either way. allDay stays the stored number here, not a boolean.
Json calendar_event_json(const CalendarEvent& event) {
  return Json{{"id", event.id},
              {"organizationId", event.organization_id},
              {"uid", event.uid},
              {"source", event.source},
              {"summary", event.summary},
              {"description", or_null(event.description)},
              {"location", or_null(event.location)},
              {"startsAt", event.starts_at},
              {"endsAt", or_null(event.ends_at)},
              {"allDay", event.all_day},
              {"importedAt", event.imported_at},
              {"scope", event.scope}};
}

std::expected<std::vector<CalendarEvent>, db::DbError> load_events_in_period(
    sqlite3* db, std::string_view scope, const EventPeriod& period) {
  MIREVAST_TRY(auto stmt, period_statement(db, "SELECT *", scope, period, true));
  return db::read_named_rows(stmt, read_calendar_event);
}

// Writes the array straight from the rows, without building a CalendarEvent or a Json value for
// each. A failure in the middle returns the error and drops the text written so far.
std::expected<std::string, db::DbError> events_in_period_json(sqlite3* db, std::string_view scope,
                                                              const EventPeriod& period) {
  static const std::string select = "SELECT " + event_objects().columns();
  MIREVAST_TRY(auto stmt, period_statement(db, select, scope, period, true));
  std::string text = "[";
  // The limit -1 stands for all events; cast to an unsigned size it would become a huge number and
  // the reservation would fail.
  if (period.limit > 0) {
    text.reserve(2 + static_cast<std::size_t>(period.limit) * kEventJsonBytes);
  }
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      break;
    }
    // Anything beyond the opening bracket means an event has been written, so the comma goes
    // before each event but the first. A period without events gives "[]".
    if (text.size() > 1) {
      text += ',';
    }
    MIREVAST_TRY(event_objects().append(text, stmt));
  }
  text += ']';
  return text;
}

std::expected<std::int64_t, db::DbError> count_events_in_period(sqlite3* db, std::string_view scope,
                                                                const EventPeriod& period) {
  // Unpaged on purpose: LIMIT and OFFSET would apply to the single row holding the count, and an
  // offset of 100 would skip it and give 0.
  MIREVAST_TRY(auto stmt, period_statement(db, "SELECT COUNT(*)", scope, period, false));
  MIREVAST_TRY(const bool row, stmt.step());
  return row ? stmt.column_int64(0) : 0;
}

std::expected<std::int64_t, db::DbError> insert_own_event(sqlite3* db, std::string_view scope,
                                                          const EventValues& event) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsertOwn));
  bind_event(stmt, scope, kOwnSource, event);
  MIREVAST_TRY(stmt.run());
  // The id belongs to the connection's latest insert, so nothing else may insert on this
  // connection in between. Inserts made by triggers do not disturb it, as SQLite restores the
  // value when a trigger ends.
  return sqlite3_last_insert_rowid(db);
}

std::expected<CalendarEvent, db::DbError> read_event(sqlite3* db, std::int64_t id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, "SELECT * FROM calendar_events WHERE id = ?"));
  stmt.bind_int64(1, id);
  return db::read_one_named_row(stmt, read_calendar_event);
}

std::expected<std::int64_t, db::DbError> delete_event(sqlite3* db, std::string_view scope,
                                                      std::int64_t id,
                                                      std::optional<std::string_view> source) {
  // The fourth placeholder exists only in the variant with a source, hence the matching condition
  // around its binding below.
  MIREVAST_TRY(auto stmt, db::Statement::prepare(
                              db, source ? "DELETE FROM calendar_events WHERE id = ? AND "
                                           "organization_id = ? AND scope = ? AND source = ?"
                                         : "DELETE FROM calendar_events WHERE id = ? AND "
                                           "organization_id = ? AND scope = ?"));
  stmt.bind_int64(1, id).bind_int64(2, db::kDefaultOrganizationId).bind_text(3, scope);
  if (source) {
    stmt.bind_text(4, *source);
  }
  MIREVAST_TRY(stmt.run());
  return sqlite3_changes(db);
}

// The table holds a count per source and arrival, so a source with 40 events from one arrival and
// 3 from a later one is listed once with 43, placed by the later arrival.
std::expected<std::vector<std::pair<std::string, std::int64_t>>, db::DbError> load_sources(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kSources));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope);
  return db::read_rows(stmt, [](const db::Statement& row) {
    return std::pair{row.column_text(0), row.column_int64(1)};
  });
}

std::expected<std::int64_t, db::DbError> delete_source(sqlite3* db, std::string_view scope,
                                                       std::string_view source) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "DELETE FROM calendar_events WHERE organization_id = ? AND "
                                      "scope = ? AND source = ?"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_text(3, source);
  MIREVAST_TRY(stmt.run());
  // Counts only the rows this DELETE removed itself; what the triggers change in the counts table
  // is not included.
  return sqlite3_changes(db);
}

// The result points into the given vector, which must stay alive and must not grow or shrink while
// the pointers are in use.
std::vector<const EventValues*> in_start_order(const std::vector<EventValues>& events) {
  std::vector<const EventValues*> ordered;
  ordered.reserve(events.size());
  for (const EventValues& event : events) {
    ordered.push_back(&event);
  }
  sort_by_start(ordered);
  return ordered;
}

void sort_by_start(std::vector<const EventValues*>& events) {
  // Sorted by the digits of the stored form as one number, which orders as the text does: a
  // document of 285,000 occurrences compares numbers, not texts on the heap.
  struct Keyed {
    std::int64_t key;
    const EventValues* event;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(events.size());
  for (const EventValues* event : events) {
    // Everything but digits is skipped, so "2025-03-30T08:00" becomes 202503300800. This equals
    // the order of the texts as long as all starts share one layout with the same number of
    // digits, and up to 18 digits surely fit the key.
    std::int64_t key = 0;
    for (const char c : event->starts_at) {
      if (c >= '0' && c <= '9') {
        key = key * 10 + (c - '0');
      }
    }
    keyed.push_back({key, event});
  }
  // Stable, so events with the same start keep the order in which they were handed in.
  std::ranges::stable_sort(keyed, {}, &Keyed::key);
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    events[i] = keyed[i].event;
  }
}

EventWriter::EventWriter(sqlite3* db, db::Statement stmt, std::string scope, std::string source)
    : db_(db), stmt_(std::move(stmt)), scope_(std::move(scope)), source_(std::move(source)) {}

// Scope and source are copied into the writer because every later write binds them again, long
// after the caller's views may have gone.
std::expected<EventWriter, db::DbError> EventWriter::prepare(sqlite3* db, std::string_view scope,
                                                             std::string_view source) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpsertEvent));
  return EventWriter(db, std::move(stmt), std::string(scope), std::string(source));
}

// The reset makes the statement ready to run again, and all ten parameters are bound anew, so
// nothing of the previous event carries over. An update with equal values still counts as a change
// in SQLite, so true does not mean that the content differed.
std::expected<bool, db::DbError> EventWriter::write(const EventValues& event) {
  stmt_.reset();
  bind_event(stmt_, scope_, source_, event);
  MIREVAST_TRY(stmt_.run());
  return sqlite3_changes(db_) > 0;
}

}  // namespace mirevast::calendar
