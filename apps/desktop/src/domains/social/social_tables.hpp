#pragma once
// The social domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::social {

inline constexpr std::array kSocialTables = {
    db::account_table("social", "social_connections", db::kAccountScopeCondition)
        .counted_unattributed("Social-Media-Verbindungen"),
};

}  // namespace mirevast::social
