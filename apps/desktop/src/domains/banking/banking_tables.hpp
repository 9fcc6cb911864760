#pragma once
// The banking domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::banking {

inline constexpr std::array kBankingTables = {
    db::account_table("banking", "bank_transactions", db::kScopeCondition).business_record(),
    db::account_table("banking", "bank_imports", db::kScopeCondition)
        .business_record()
        .counted_unattributed("Kontoauszug-Importe"),
    db::account_table("banking", "unfinished_cloud_bank_imports", db::kScopeCondition)
        .left_out_of_export("a note that a hosted import is still arriving; the statement and its "
                            "bookings are the hosted backend's records"),
    db::account_table("banking", "ai_feedback", db::kScopeCondition),
    db::device_table("banking", "transaction_categories",
                     "built-in categories shared by every import"),
};

}  // namespace mirevast::banking
