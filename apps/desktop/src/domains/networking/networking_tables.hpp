#pragma once
// The networking domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::networking {

inline constexpr std::array kNetworkingTables = {
    db::account_table("networking", "outreach_messages", db::kScopeCondition),
    db::account_table("networking", "leads", db::kScopeCondition).counted_unattributed("Kontakte"),
    // Every database starts with this example; untouched it is no older entry of anybody's.
    db::account_table("networking", "outreach_templates", db::kScopeCondition)
        .counted_unattributed(
            "Nachrichtenvorlagen",
            "id = 1 AND name = 'Opening Message (Standard)' AND created_at = updated_at"),
    db::device_table("networking", "lead_search",
                     "derived trigram index over the searched columns of leads, kept by triggers; "
                     "a lead's entry goes with it")
        .with_shadow_tables(),
};

}  // namespace mirevast::networking
