#pragma once
// The goals domain's tables: whose rows each holds and what the export and account deletion do with
// them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::goals {

inline constexpr std::array kGoalsTables = {
    db::account_table("goals", "business_goals", db::kScopeCondition).counted_unattributed("Ziele"),
};

}  // namespace mirevast::goals
