#pragma once
// The commerce domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::commerce {

inline constexpr std::array kCommerceTables = {
    db::account_table("commerce", "subscriptions", db::kScopeCondition)
        .counted_unattributed("Abos"),
};

}  // namespace mirevast::commerce
