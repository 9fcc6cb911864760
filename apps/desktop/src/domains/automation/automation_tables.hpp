#pragma once
// The automation domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::automation {

inline constexpr std::array kAutomationTables = {
    db::account_table("automation", "automation_runs", db::kScopeCondition),
    db::account_table("automation", "automation_jobs", db::kScopeCondition),
};

}  // namespace mirevast::automation
