#pragma once
// The SQL of calendar_subscriptions: subscribed feeds per account scope, their change markers
// and the outcome of their last refresh. A feed owns the events whose source is its source key.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "domains/calendar/reading_notes.hpp"

namespace mirevast::calendar {

struct CalendarSubscription {
  std::int64_t id = 0;
  std::string name;
  std::string url;
  std::string provider;
  std::string source_key;
  bool enabled = true;
  std::optional<std::string> last_synced_at;
  std::optional<std::string> last_error;
  std::int64_t last_added = 0;
  std::int64_t last_updated = 0;
  std::int64_t last_removed = 0;
  std::int64_t last_read_as_utc = 0;
  std::int64_t last_skipped_series = 0;
  std::vector<std::string> last_unknown_zones;   // of those read as UTC
  std::vector<std::string> last_skipped_titles;  // of the series left out
};

// Also "lastReadAsUtc", "lastUnknownZones", "lastReadAsUtcNote" (the note on times read as UTC,
// or null), "lastSkippedSeries", "lastSkippedTitles" and "lastNote" (the note on skipped series,
// or null).
Json calendar_subscription_json(const CalendarSubscription& subscription);

struct CalendarSyncResult {
  std::string source_key;
  std::int64_t added = 0;
  std::int64_t updated = 0;
  std::int64_t removed = 0;
  bool unchanged = false;
  ReadingNotes notes;  // of the body read; nothing when the feed was unchanged
};

Json calendar_sync_result_json(const CalendarSyncResult& result);

// What the server said last time, sent back so that an unchanged feed costs no body.
struct FeedValidators {
  std::optional<std::string> etag;
  std::optional<std::string> last_modified;
};

// The markers and the UTC day ("YYYY-MM-DD") whose window the stored occurrences are of.
struct StoredFeed {
  FeedValidators validators;
  std::optional<std::string> window_day;
};

// "feed:" and the 64-bit FNV-1a of the address in 16 hexadecimal digits.
std::string calendar_feed_source_key(std::string_view url);

std::expected<std::vector<CalendarSubscription>, db::DbError> load_calendar_subscriptions(
    sqlite3* db, std::string_view scope);

std::expected<std::optional<CalendarSubscription>, db::DbError> find_calendar_subscription(
    sqlite3* db, std::string_view scope, std::int64_t id);

// The same address again renames the row and switches it on; its state stays.
std::expected<void, db::DbError> upsert_calendar_subscription(sqlite3* db, std::string_view scope,
                                                              std::string_view name,
                                                              std::string_view url,
                                                              std::string_view provider,
                                                              std::string_view source_key);

std::expected<std::int64_t, db::DbError> find_calendar_subscription_id(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::string_view url);

// Row-not-found when the scope has no such id.
std::expected<void, db::DbError> update_calendar_subscription_enabled(sqlite3* db,
                                                                      std::string_view scope,
                                                                      std::int64_t id,
                                                                      bool enabled);

// The row and every event of its feed, in one transaction; row-not-found when the scope has
// no such id.
std::expected<void, db::DbError> delete_calendar_subscription(sqlite3* db, std::string_view scope,
                                                              std::int64_t id);

std::expected<std::optional<StoredFeed>, db::DbError> load_stored_feed(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::int64_t id);

// A success: sync time now, no error, the counts; a marker that is absent keeps the stored one.
// A body read also records the day of its window and its notes with their names; an unchanged
// feed keeps them.
std::expected<void, db::DbError> record_sync_success(sqlite3* db, std::string_view scope,
                                                     std::int64_t id,
                                                     const CalendarSyncResult& result,
                                                     const FeedValidators& validators,
                                                     std::optional<std::string_view> window_day);

// A feed whose events were removed by hand must download them again: its markers go.
std::expected<void, db::DbError> forget_feed_validators(sqlite3* db, std::string_view scope,
                                                        std::string_view source_key);

std::expected<void, db::DbError> record_sync_failure(sqlite3* db, std::string_view scope,
                                                     std::int64_t id, std::string_view message);

}  // namespace mirevast::calendar
