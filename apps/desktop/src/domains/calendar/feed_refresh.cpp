#include "domains/calendar/feed_refresh.hpp"

#include <chrono>
#include <unordered_map>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "db/named_columns.hpp"
#include "db/pool.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/calendar_service.hpp"
#include "domains/calendar/feed_fetch.hpp"
#include "domains/calendar/ics_reader.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::string_view kWebPageText =
    "Unter dieser Adresse liegt kein Kalender, sondern eine Webseite. Prüfe, ob es wirklich die "
    "iCal-Adresse ist.";

std::expected<std::vector<EventValues>, db::DbError> stored_feed_events(sqlite3* db,
                                                                        std::string_view scope,
                                                                        std::string_view source) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "SELECT uid, summary, starts_at, ends_at, description, location, all_day\n"
                   "FROM calendar_events WHERE organization_id = ? AND scope = ? AND source = ?"));
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_text(3, source);
  return db::read_named_rows(stmt, [](const db::NamedColumns& row) {
    return EventValues{row.text("uid"),
                       row.text("summary"),
                       row.optional_text("description"),
                       row.optional_text("location"),
                       row.text("starts_at"),
                       row.optional_text("ends_at"),
                       row.int64("all_day") != 0};
  });
}

bool same_event(const EventValues& a, const EventValues& b) {
  return a.summary == b.summary && a.starts_at == b.starts_at && a.ends_at == b.ends_at &&
         a.description == b.description && a.location == b.location && a.all_day == b.all_day;
}

std::expected<void, db::DbError> delete_feed_event(db::Statement& stmt, std::string_view scope,
                                                   std::string_view source, std::string_view uid) {
  stmt.reset();
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, scope)
      .bind_text(3, source)
      .bind_text(4, uid);
  return stmt.run();
}

// What a feed changes in the stored rows: the events to write, in start order, and which
// stored rows the feed still holds; the added and updated ones counted into `result`.
struct FeedDifference {
  std::vector<const EventValues*> changed;
  std::vector<bool> in_feed;
};

FeedDifference difference_of(const std::vector<EventValues>& snapshot,
                             const std::vector<EventValues>& events, CalendarSyncResult& result) {
  // A feed of a few thousand series stores hundreds of thousands of occurrences: each event
  // finds its stored row by hash, never by a walk of the snapshot.
  // A stored row the feed still holds is marked as it is found, so the rows to remove are the
  // unmarked ones, without a second set of the feed's uids.
  std::unordered_map<std::string_view, std::size_t> stored_by_uid;
  stored_by_uid.reserve(snapshot.size());
  for (std::size_t row = 0; row < snapshot.size(); ++row) {
    stored_by_uid.try_emplace(snapshot[row].uid, row);
  }
  FeedDifference difference{{}, std::vector<bool>(snapshot.size(), false)};
  for (const EventValues& event : events) {
    const auto stored = stored_by_uid.find(event.uid);
    if (stored != stored_by_uid.end()) {
      difference.in_feed[stored->second] = true;
      if (same_event(snapshot[stored->second], event)) {
        continue;
      }
    }
    ++(stored == stored_by_uid.end() ? result.added : result.updated);
    difference.changed.push_back(&event);
  }
  // Only what differs is written, and only that is put in start order: a feed that changed in
  // nothing sorts nothing.
  sort_by_start(difference.changed);
  return difference;
}

CalendarError feed_failure(std::string text) {
  return calendar_error(CalendarError::Kind::feed, std::move(text));
}

// Records the failure on the row and answers it; a failed record answers the database error.
CalendarError recorded_failure(sqlite3* db, std::string_view scope, std::int64_t id,
                               std::string text) {
  if (auto recorded = record_sync_failure(db, scope, id, text); !recorded) {
    return calendar_error(recorded.error());
  }
  return feed_failure(std::move(text));
}

// The UTC day of the instant, "YYYY-MM-DD": the day whose window a reading's series fill.
std::string window_day_of(std::chrono::sys_seconds now) {
  return base::calendar_date_text(
      std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(now)));
}

std::expected<CalendarSyncResult, CalendarError> apply_fetched(
    sqlite3* db, const platform::SeriesRules& rules, std::string_view scope,
    const CalendarSubscription& subscription, const FeedFetched& fetched,
    std::chrono::sys_seconds now) {
  auto reading = parse_ics(rules, fetched.body, now);
  if (!reading) {
    return std::unexpected(
        recorded_failure(db, scope, subscription.id, std::move(reading).error()));
  }
  if (reading->events.empty() && reading->notes.skipped_series.empty() &&
      fetched.body.find("BEGIN:VCALENDAR") == std::string::npos) {
    return std::unexpected(recorded_failure(db, scope, subscription.id, std::string(kWebPageText)));
  }
  MIREVAST_TRY(CalendarSyncResult result,
               from_result(apply_feed_events(db, scope, subscription.source_key, reading->events)));
  result.notes = std::move(reading->notes);
  MIREVAST_TRY(from_result(record_sync_success(db, scope, subscription.id, result,
                                               fetched.validators, window_day_of(now))));
  return result;
}

// The markers to send. The stored occurrences are those of the window of the day the feed was
// read: read on another day, it is fetched whole, so that its series show today's window even
// where the server would answer that nothing changed.
FeedValidators markers_to_send(const std::optional<StoredFeed>& stored,
                               std::chrono::sys_seconds now) {
  if (!stored || stored->window_day != window_day_of(now)) {
    return {};
  }
  return stored->validators;
}

// The fetch holds no connection: a slow feed must not keep one from the pool for 20 seconds.
std::expected<CalendarSyncResult, CalendarError> refresh_in_scope(
    db::Pool& pool, const platform::SeriesRules& rules, std::string_view scope,
    const CalendarSubscription& subscription) {
  const auto now =
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
  std::optional<StoredFeed> stored;
  {
    MIREVAST_TRY(auto connection, from_result(pool.acquire()));
    MIREVAST_TRY(stored, from_result(load_stored_feed(connection.get(), scope, subscription.id)));
  }
  auto fetched = fetch_calendar_feed(subscription.url, markers_to_send(stored, now));
  MIREVAST_TRY(auto connection, from_result(pool.acquire()));
  sqlite3* db = connection.get();
  if (!fetched) {
    return std::unexpected(recorded_failure(db, scope, subscription.id, fetched.error()));
  }
  if (const auto* body = std::get_if<FeedFetched>(&*fetched)) {
    return apply_fetched(db, rules, scope, subscription, *body, now);
  }
  const CalendarSyncResult unchanged{subscription.source_key, 0, 0, 0, true, {}};
  MIREVAST_TRY(from_result(
      record_sync_success(db, scope, subscription.id, unchanged, FeedValidators{}, std::nullopt)));
  return unchanged;
}

}  // namespace

std::expected<CalendarSyncResult, db::DbError> apply_feed_events(
    sqlite3* db, std::string_view scope, std::string_view source_key,
    const std::vector<EventValues>& events) {
  // Over the snapshot too: its rows come in uid order, from pages all over the table, and the
  // writes find them still decrypted.
  const DocumentWriteCache cache(db, events.size());
  MIREVAST_TRY(const auto snapshot, stored_feed_events(db, scope, source_key));
  CalendarSyncResult result{std::string(source_key), 0, 0, 0, false, {}};
  const FeedDifference difference = difference_of(snapshot, events, result);
  MIREVAST_TRY(in_deferred_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto writer, EventWriter::prepare(db, scope, source_key));
    for (const EventValues* event : difference.changed) {
      MIREVAST_TRY(writer.write(*event));
    }
    MIREVAST_TRY(auto remove,
                 db::Statement::prepare(db,
                                        "DELETE FROM calendar_events WHERE organization_id = ? "
                                        "AND scope = ? AND source = ? AND uid = ?"));
    for (std::size_t row = 0; row < snapshot.size(); ++row) {
      if (!difference.in_feed[row]) {
        ++result.removed;
        MIREVAST_TRY(delete_feed_event(remove, scope, source_key, snapshot[row].uid));
      }
    }
    return {};
  }));
  return result;
}

std::expected<CalendarSyncResult, CalendarError> refresh_calendar_subscription(
    runtime::AppState& state, std::int64_t id) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  std::optional<CalendarSubscription> subscription;
  {
    MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
    MIREVAST_TRY(subscription,
                 from_result(find_calendar_subscription(connection.get(), scope, id)));
  }
  if (!subscription) {
    return std::unexpected(calendar_error(CalendarError::Kind::subscription_missing));
  }
  CalendarService& calendar = state.service<CalendarService>();
  const auto held = calendar.lock_subscription(id);
  return refresh_in_scope(*state.pool, calendar.series_rules, scope, *subscription);
}

std::expected<std::vector<CalendarSyncResult>, CalendarError> sync_all_calendar_subscriptions(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  std::vector<CalendarSubscription> subscriptions;
  {
    MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
    MIREVAST_TRY(subscriptions, from_result(load_calendar_subscriptions(connection.get(), scope)));
  }
  std::vector<CalendarSyncResult> results;
  std::optional<CalendarError> first_failure;
  for (const CalendarSubscription& subscription : subscriptions) {
    if (!subscription.enabled) {
      continue;
    }
    auto refreshed = refresh_calendar_subscription(state, subscription.id);
    if (refreshed) {
      results.push_back(std::move(*refreshed));
    } else if (!first_failure) {
      first_failure = std::move(refreshed).error();
    }
  }
  if (results.empty() && first_failure) {
    return std::unexpected(std::move(*first_failure));
  }
  return results;
}

}  // namespace mirevast::calendar
