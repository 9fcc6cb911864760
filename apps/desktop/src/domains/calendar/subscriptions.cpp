#include "domains/calendar/subscriptions.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/calendar/calendar_events.hpp"
#include "domains/calendar/calendar_providers.hpp"
#include "domains/calendar/feed_refresh.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::string_view kSubscriptionEntity = "calendar_subscription";

// The row's id after storing it: a new row, or the one that had that address.
std::expected<std::int64_t, db::DbError> store_subscription(sqlite3* db, std::string_view scope,
                                                            std::string_view name,
                                                            std::string_view url,
                                                            std::string_view provider) {
  MIREVAST_TRY(
      upsert_calendar_subscription(db, scope, name, url, provider, calendar_feed_source_key(url)));
  return find_calendar_subscription_id(db, scope, url);
}

}  // namespace

std::expected<std::vector<CalendarSubscription>, CalendarError> list_calendar_subscriptions(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(load_calendar_subscriptions(connection.get(), scope));
}

std::expected<CalendarSubscription, CalendarError> add_calendar_subscription(
    runtime::AppState& state, std::string_view name, std::string_view url) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  auto normalized = normalize_subscription_url(url);
  if (!normalized) {
    return std::unexpected(calendar_error(CalendarError::Kind::feed, normalized.error()));
  }
  const std::string_view trimmed = base::trim_white_space(name);
  const std::string stored_name = trimmed.empty() ? "Kalender" : std::string(trimmed);
  const std::string provider = guess_calendar_provider(*normalized);
  std::int64_t id = 0;
  {
    MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
    MIREVAST_TRY(id, from_result(store_subscription(connection.get(), scope, stored_name,
                                                    *normalized, provider)));
    audit::audit_committed_write(connection.get(), scope, "calendar_subscription_added",
                                 kSubscriptionEntity, id, Json{{"provider", provider}}.dump());
  }
  MIREVAST_TRY(refresh_calendar_subscription(state, id));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(auto stored, from_result(find_calendar_subscription(connection.get(), scope, id)));
  if (!stored) {
    return std::unexpected(calendar_error(CalendarError::Kind::subscription_lost));
  }
  return std::move(*stored);
}

std::expected<void, CalendarError> set_calendar_subscription_enabled(runtime::AppState& state,
                                                                     std::int64_t id,
                                                                     bool enabled) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(update_calendar_subscription_enabled(connection.get(), scope, id, enabled));
}

std::expected<void, CalendarError> remove_calendar_subscription(runtime::AppState& state,
                                                                std::int64_t id) {
  MIREVAST_TRY(const std::string scope, calendar_scope(state));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(from_result(delete_calendar_subscription(connection.get(), scope, id)));
  audit::audit_committed_write(connection.get(), scope, "calendar_subscription_removed",
                               kSubscriptionEntity, id, std::nullopt);
  return {};
}

}  // namespace mirevast::calendar
