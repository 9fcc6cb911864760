#pragma once
// Subscribing to feeds, listing, switching and removing them, in the account scope of the
// current write. Adding refreshes the feed once, so the answer shows whether it works.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/calendar/calendar_error.hpp"
#include "domains/calendar/subscription_store.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::calendar {

std::expected<std::vector<CalendarSubscription>, CalendarError> list_calendar_subscriptions(
    runtime::AppState& state);

// The subscription after its first refresh; a refresh's failure is the answer, the row stays.
std::expected<CalendarSubscription, CalendarError> add_calendar_subscription(
    runtime::AppState& state, std::string_view name, std::string_view url);

std::expected<void, CalendarError> set_calendar_subscription_enabled(runtime::AppState& state,
                                                                     std::int64_t id, bool enabled);

std::expected<void, CalendarError> remove_calendar_subscription(runtime::AppState& state,
                                                                std::int64_t id);

}  // namespace mirevast::calendar
