#pragma once
// The payouts domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::payouts {

inline constexpr std::array kPayoutsTables = {
    db::account_table("payouts", "payouts", db::kScopeCondition)
        .business_record()
        .counted_unattributed("Auszahlungen"),
};

}  // namespace mirevast::payouts
