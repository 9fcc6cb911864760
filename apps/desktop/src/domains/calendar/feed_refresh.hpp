#pragma once
// Bringing subscribed feeds up to date: one conditional fetch per feed (an unconditional one on
// the first refresh of a day, so that its series show the occurrences of that day's window), the
// feed's rows of calendar_events made to match its events in one transaction, and the outcome
// recorded on the subscription (counts, markers and what the reading left out, or the German
// failure text). Reading one feed spends at most the budget of one document.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/calendar/calendar_error.hpp"
#include "domains/calendar/calendar_store.hpp"
#include "domains/calendar/subscription_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::calendar {

// Writes the differences between the stored events of the source and the feed's.
std::expected<CalendarSyncResult, db::DbError> apply_feed_events(
    sqlite3* db, std::string_view scope, std::string_view source_key,
    const std::vector<EventValues>& events);

// Also for a switched-off subscription: asked for by id, it is refreshed.
std::expected<CalendarSyncResult, CalendarError> refresh_calendar_subscription(
    runtime::AppState& state, std::int64_t id);

// Every enabled subscription of the account, oldest first, one after the other. A failed feed
// is left out of the answer (its row keeps the reason); when every enabled feed failed, the
// first failure is the answer.
std::expected<std::vector<CalendarSyncResult>, CalendarError> sync_all_calendar_subscriptions(
    runtime::AppState& state);

}  // namespace mirevast::calendar
