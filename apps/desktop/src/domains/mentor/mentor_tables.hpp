#pragma once
// The mentor domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::mentor {

inline constexpr std::array kMentorTables = {
    db::account_table("mentor", "mentor_tasks", db::kScopeCondition)
        .counted_unattributed("Mentor-Aufgaben"),
    db::account_table("mentor", "mentor_focus_tasks", db::kScopeCondition),
};

}  // namespace mirevast::mentor
