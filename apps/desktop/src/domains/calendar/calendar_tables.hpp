#pragma once
// The calendar domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::calendar {

inline constexpr std::array kCalendarTables = {
    db::account_table("calendar", "calendar_events", db::kScopeCondition)
        .counted_unattributed("Kalendertermine"),
    db::account_table("calendar", "calendar_subscriptions", db::kScopeCondition)
        .counted_unattributed("Kalender-Abos"),
    db::device_table("calendar", "calendar_source_arrivals",
                     "derived counts of each account's calendar events per source and arrival, "
                     "kept by triggers; an account's counts go with its events"),
};

}  // namespace mirevast::calendar
