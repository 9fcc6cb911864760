/*
 * Keeps the calendar_subscriptions rows and turns them, and sync results, into JSON. Every
 * statement is tied to the default organization and a scope, so an id or URL of another scope
 * matches nothing. The source key links a subscription to its rows in calendar_events, which is
 * how a delete finds the events. load_stored_feed returns the validators and window day that
 * record_sync_success last kept, while record_sync_failure changes nothing but the error text.
 */
#include "domains/calendar/subscription_store.hpp"

#include <fmt/core.h>

#include <algorithm>

#include "base/json_parse.hpp"
#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/calendar/calendar_store.hpp"

namespace mirevast::calendar {

namespace {

// The id settles the order of rows created at the same moment. read_subscription fetches these
// columns by name, so a column added there must be selected here too.
constexpr std::string_view kLoad =
    "SELECT id, name, url, provider, source_key, enabled, last_synced_at, last_error,\n"
    "last_added, last_updated, last_removed, last_read_as_utc, last_skipped_series,\n"
    "last_unknown_zones, last_skipped_titles\n"
    "FROM calendar_subscriptions\n"
    "WHERE organization_id = ? AND scope = ?\n"
    "ORDER BY created_at ASC, id ASC";
// Adding a known URL again renames the feed, sets its provider and switches it back on. The row
// keeps its id, its source key and the results of its last sync, so events stored under that key
// still belong to it.
constexpr std::string_view kUpsertSubscription =
    "INSERT INTO calendar_subscriptions (organization_id, scope, name, url, provider, "
    "source_key)\n"
    "VALUES (?, ?, ?, ?, ?, ?)\n"
    "ON CONFLICT(organization_id, scope, url) DO UPDATE SET\n"
    "name = excluded.name,\n"
    "provider = excluded.provider,\n"
    "enabled = 1";
// COALESCE keeps the old value where NULL is bound. The two name columns cannot use it, because
// NULL is a real new value for them (no names), so a separate parameter before each says whether
// to replace. The three counts of changes are overwritten by each success, and an earlier error is
// cleared.
constexpr std::string_view kSuccess =
    "UPDATE calendar_subscriptions\n"
    "SET last_synced_at = datetime('now'), last_error = NULL,\n"
    "etag = COALESCE(?, etag), last_modified = COALESCE(?, last_modified),\n"
    "last_added = ?, last_updated = ?, last_removed = ?,\n"
    "window_day = COALESCE(?, window_day),\n"
    "last_read_as_utc = COALESCE(?, last_read_as_utc),\n"
    "last_skipped_series = COALESCE(?, last_skipped_series),\n"
    "last_unknown_zones = CASE WHEN ? IS NULL THEN last_unknown_zones ELSE ? END,\n"
    "last_skipped_titles = CASE WHEN ? IS NULL THEN last_skipped_titles ELSE ? END\n"
    "WHERE organization_id = ? AND scope = ? AND id = ?";

// The names as the row keeps them: a JSON array of at most kNamesShown texts, NULL for none.
std::optional<std::string> stored_names(const std::vector<std::string>& names) {
  if (names.empty()) {
    return std::nullopt;
  }
  return shown_names(names).dump();
}

// Lenient on purpose of loading: NULL, unparsable text or JSON that is no array gives an empty
// list, and elements that are not strings are passed over, so a bad value here does not fail the
// whole subscription.
std::vector<std::string> names_of(const std::optional<std::string>& stored) {
  std::vector<std::string> names;
  if (!stored) {
    return names;
  }
  const auto parsed = base::parse_json(*stored);
  if (!parsed || !parsed->is_array()) {
    return names;
  }
  for (const Json& name : *parsed) {
    if (name.is_string()) {
      names.push_back(name.get<std::string>());
    }
  }
  return names;
}

CalendarSubscription read_subscription(const db::NamedColumns& row) {
  // The values are matched to the struct's fields by position, so this order must follow the
  // declaration.
  return CalendarSubscription{row.int64("id"),
                              row.text("name"),
                              row.text("url"),
                              row.text("provider"),
                              row.text("source_key"),
                              row.int64("enabled") != 0,
                              row.optional_text("last_synced_at"),
                              row.optional_text("last_error"),
                              row.int64("last_added"),
                              row.int64("last_updated"),
                              row.int64("last_removed"),
                              row.int64("last_read_as_utc"),
                              row.int64("last_skipped_series"),
                              names_of(row.optional_text("last_unknown_zones")),
                              names_of(row.optional_text("last_skipped_titles"))};
}

// Needs a surrounding transaction, as it makes two deletes that belong together. Only the second
// goes through change_found_row: a feed without events is an ordinary case, a subscription that is
// gone is not.
std::expected<void, db::DbError> delete_feed_rows(sqlite3* db, std::string_view scope,
                                                  const CalendarSubscription& subscription) {
  MIREVAST_TRY(auto events, db::Statement::prepare(db,
                                                   "DELETE FROM calendar_events WHERE "
                                                   "organization_id = ? AND scope = ? AND "
                                                   "source = ?"));
  events.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, scope)
      .bind_text(3, subscription.source_key);
  MIREVAST_TRY(events.run());
  MIREVAST_TRY(auto row, db::Statement::prepare(db,
                                                "DELETE FROM calendar_subscriptions WHERE "
                                                "organization_id = ? AND scope = ? AND id = ?"));
  row.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_int64(3, subscription.id);
  return db::change_found_row(db, row);
}

}  // namespace

// The two notes are not stored but derived from the counts: the text when the count is above zero,
// otherwise null. Their keys are present either way.
Json calendar_subscription_json(const CalendarSubscription& subscription) {
  return Json{{"id", subscription.id},
              {"name", subscription.name},
              {"url", subscription.url},
              {"provider", subscription.provider},
              {"sourceKey", subscription.source_key},
              {"enabled", subscription.enabled},
              {"lastSyncedAt", or_null(subscription.last_synced_at)},
              {"lastError", or_null(subscription.last_error)},
              {"lastAdded", subscription.last_added},
              {"lastUpdated", subscription.last_updated},
              {"lastRemoved", subscription.last_removed},
              {"lastReadAsUtc", subscription.last_read_as_utc},
              {"lastUnknownZones", subscription.last_unknown_zones},
              {"lastReadAsUtcNote",
               subscription.last_read_as_utc > 0 ? Json(kReadAsUtcNote) : Json(nullptr)},
              {"lastSkippedSeries", subscription.last_skipped_series},
              {"lastSkippedTitles", subscription.last_skipped_titles},
              {"lastNote",
               subscription.last_skipped_series > 0 ? Json(kSkippedSeriesNote) : Json(nullptr)}};
}

Json calendar_sync_result_json(const CalendarSyncResult& result) {
  Json out{{"sourceKey", result.source_key},
           {"added", result.added},
           {"updated", result.updated},
           {"removed", result.removed},
           {"unchanged", result.unchanged}};
  add_reading_notes_json(out, result.notes);
  return out;
}

// Hashes the URL byte by byte in the xor-then-multiply order of FNV-1a. The result is stored with
// the subscription and its events, so it must stay the same between runs and platforms; std::hash
// does not promise that. Changing the calculation would give a known URL a different key from the
// one its rows carry.
std::string calendar_feed_source_key(std::string_view url) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : url) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed: 0xc3
    // would be mixed in as 0xffffffffffffffc3 and give another key.
    hash ^= static_cast<unsigned char>(c);
    // Unsigned overflow is intended and well defined: the product is kept modulo 2^64.
    hash *= 0x100000001b3ull;
  }
  // Padded with zeros to 16 hex digits, so each key is 21 characters long.
  return fmt::format("feed:{:016x}", hash);
}

std::expected<std::vector<CalendarSubscription>, db::DbError> load_calendar_subscriptions(
    sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kLoad));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope);
  return db::read_named_rows(stmt, read_subscription);
}

// Picks the row from the scope's full list, so kLoad and read_subscription remain the one place
// that maps a subscription. An unknown id is an empty optional, not an error; callers that need
// the row must turn it into one.
std::expected<std::optional<CalendarSubscription>, db::DbError> find_calendar_subscription(
    sqlite3* db, std::string_view scope, std::int64_t id) {
  MIREVAST_TRY(auto all, load_calendar_subscriptions(db, scope));
  const auto found =
      std::ranges::find_if(all, [&](const CalendarSubscription& s) { return s.id == id; });
  if (found == all.end()) {
    return std::nullopt;
  }
  return std::move(*found);
}

// Gives back no id, since the row may be new or an existing one; find_calendar_subscription_id
// gets it by URL.
std::expected<void, db::DbError> upsert_calendar_subscription(sqlite3* db, std::string_view scope,
                                                              std::string_view name,
                                                              std::string_view url,
                                                              std::string_view provider,
                                                              std::string_view source_key) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kUpsertSubscription));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, scope)
      .bind_text(3, name)
      .bind_text(4, url)
      .bind_text(5, provider)
      .bind_text(6, source_key);
  return stmt.run();
}

// The upsert's conflict key makes a URL unique within organization and scope, so at most one row
// matches. Here a missing row is an error, unlike in find_calendar_subscription.
std::expected<std::int64_t, db::DbError> find_calendar_subscription_id(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::string_view url) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT id FROM calendar_subscriptions WHERE "
                                                 "organization_id = ? AND scope = ? AND url = ?"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_text(3, url);
  MIREVAST_TRY(const auto id, db::read_optional_row(stmt, [](const db::Statement& row) {
                 return row.column_int64(0);
               }));
  if (!id) {
    return std::unexpected(db::row_not_found_error());
  }
  return *id;
}

// Changes the switch alone: events, validators and the last sync's results stay as they are.
std::expected<void, db::DbError> update_calendar_subscription_enabled(sqlite3* db,
                                                                      std::string_view scope,
                                                                      std::int64_t id,
                                                                      bool enabled) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE calendar_subscriptions SET enabled = ? "
                                                 "WHERE organization_id = ? AND scope = ? AND "
                                                 "id = ?"));
  stmt.bind_int64(1, enabled ? 1 : 0)
      .bind_int64(2, db::kDefaultOrganizationId)
      .bind_text(3, scope)
      .bind_int64(4, id);
  return db::change_found_row(db, stmt);
}

std::expected<void, db::DbError> delete_calendar_subscription(sqlite3* db, std::string_view scope,
                                                              std::int64_t id) {
  // The row is read first because its source key, which the caller does not pass, is needed to
  // delete the events.
  MIREVAST_TRY(const auto found, find_calendar_subscription(db, scope, id));
  if (!found) {
    return std::unexpected(db::row_not_found_error());
  }
  // One transaction for both deletes, so that events and subscription go together.
  return in_deferred_transaction(db, [&] { return delete_feed_rows(db, scope, *found); });
}

// An empty result means there is no such subscription. A feed without stored validators still
// gives a StoredFeed, with its fields empty.
std::expected<std::optional<StoredFeed>, db::DbError> load_stored_feed(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::int64_t id) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT etag, last_modified, window_day FROM "
                                                 "calendar_subscriptions WHERE organization_id = "
                                                 "? AND scope = ? AND id = ?"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_int64(3, id);
  return db::read_optional_row(stmt, [](const db::Statement& row) {
    // Columns are read by position and must follow the SELECT: the first two form the validators,
    // the third is the window day.
    return StoredFeed{{row.column_optional_text(0), row.column_optional_text(1)},
                      row.column_optional_text(2)};
  });
}

// `window_day` doubles as the sign that a body was read. Without it the stored day, note counts
// and names all stay; with it they are replaced, so a feed read with no unknown zones gets NULL
// for those names. Validators follow their own rule: one that is absent leaves the stored one in
// place.
std::expected<void, db::DbError> record_sync_success(sqlite3* db, std::string_view scope,
                                                     std::int64_t id,
                                                     const CalendarSyncResult& result,
                                                     const FeedValidators& validators,
                                                     std::optional<std::string_view> window_day) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kSuccess));
  // A count of zero from a body that was read is bound as 0, not NULL, so COALESCE takes it and an
  // old count is reset.
  const auto when_read = [&](std::int64_t value) {
    return window_day ? std::optional(value) : std::nullopt;
  };
  // A body read replaces the names, with NULL where it named none; an unchanged feed keeps them.
  const auto zones = stored_names(result.notes.unknown_zones);
  // Both texts are held in locals so that the views bound below still point at them when the
  // statement runs.
  const auto titles = stored_names(result.notes.skipped_series);
  // The numbers follow the question marks in kSuccess. The window day is bound three times: 6 is
  // the value to store, 9 and 11 only tell the CASE expressions whether to replace the names.
  // Parameter 8 is the full number of skipped series, which can be higher than the number of
  // titles kept in 12.
  stmt.bind_optional_text(1, optional_view(validators.etag))
      .bind_optional_text(2, optional_view(validators.last_modified))
      .bind_int64(3, result.added)
      .bind_int64(4, result.updated)
      .bind_int64(5, result.removed)
      .bind_optional_text(6, window_day)
      .bind_optional_int64(7, when_read(result.notes.read_as_utc))
      .bind_optional_int64(8,
                           when_read(static_cast<std::int64_t>(result.notes.skipped_series.size())))
      .bind_optional_text(9, window_day)
      .bind_optional_text(10, optional_view(zones))
      .bind_optional_text(11, window_day)
      .bind_optional_text(12, optional_view(titles))
      .bind_int64(13, db::kDefaultOrganizationId)
      .bind_text(14, scope)
      .bind_int64(15, id);
  return stmt.run();
}

// Clearing has to be its own statement, because record_sync_success keeps a stored validator when
// it is given none. Without validators the next request cannot be a conditional one, so the feed's
// body is sent again even if unchanged. The row is found by source key, not by id.
std::expected<void, db::DbError> forget_feed_validators(sqlite3* db, std::string_view scope,
                                                        std::string_view source_key) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE calendar_subscriptions SET etag = NULL, "
                                                 "last_modified = NULL WHERE organization_id = ? "
                                                 "AND scope = ? AND source_key = ?"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_text(3, source_key);
  return stmt.run();
}

// The time, counts and validators of the last success stay beside the error, so both can be shown.
// The next success sets the error back to NULL.
std::expected<void, db::DbError> record_sync_failure(sqlite3* db, std::string_view scope,
                                                     std::int64_t id, std::string_view message) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "UPDATE calendar_subscriptions SET last_error = "
                                                 "? WHERE organization_id = ? AND scope = ? AND "
                                                 "id = ?"));
  stmt.bind_text(1, message)
      .bind_int64(2, db::kDefaultOrganizationId)
      .bind_text(3, scope)
      .bind_int64(4, id);
  return stmt.run();
}

}  // namespace mirevast::calendar
